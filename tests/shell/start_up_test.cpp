/*
 * Drives the start of the program in two ways: inside the test process, through StartUp on the
 * desk of a made-up office, and as the built executable run in a child process. The inner tests
 * prepare the Office's settings and files, save them, lay a Clerk over the office, run StartUp
 * inside perform(), then answer windows by name and compare the messages shown. run() returns
 * while such windows are still open, so its result is checked before they are answered. Where a
 * later start matters, the Clerk's block ends first and office.restart() follows before a new
 * Clerk is made. The RealProgram tests can judge only by folder contents, exit status and output
 * streams.
 */
#include "core/change_log.h"
#include "core/version.h"
#include "shell/start_up.h"
#include "support/clerk.h"
#include "support/programs.h"
#include "support/systems.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest/qtestspontaneevent.h>
#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Gives the texts in menu bar order, which the tests compare in full. An empty list is how they
// tell that a start built no menu.
QStringList padsOf(const Desk& desk) {
    QStringList pads;
    for (const QAction* pad : desk.menuBar()->actions())
        pads << pad->text();
    return pads;
}

/// Starts the program in the clerk's desk, as the real one does; false when it is to end at once.
bool startUp(Clerk& clerk) {
    bool ready = false;
    clerk.perform([&] { ready = StartUp(clerk.desk()).run(); });
    return ready;
}

// The Clerk of the first start sits in its own block so that it is gone before the office
// restarts. The second start then has only what the choice left behind to go by, and must open
// funqzmeb rather than funqzctm.
TEST(StartUp, TheFirstRunOffersTheChoiceAndTheNextStartOpensTheChosenPanel) {
    Office office;
    {
        Clerk clerk(office);
        // The result is already false here, with the choice still to be made: the window is
        // answered after run() has returned.
        clerk.perform([&] { EXPECT_FALSE(StartUp(clerk.desk()).run()); });
        clerk.window("qzchoice").press("members");
        EXPECT_THAT(office.messages(), ElementsAre("系統類別設定完成,請關閉本系統,重新進入"));
        EXPECT_THAT(padsOf(clerk.desk()), testing::IsEmpty());
    }
    office.restart();
    Clerk clerk(office);
    EXPECT_TRUE(startUp(clerk));
    EXPECT_THAT(padsOf(clerk.desk()),
                ElementsAre("客戶管理", "收支管理", "文件管理", "基本資料", "會員管理", "精靈模組", "系統維護"));
    EXPECT_TRUE(clerk.isOpen("funqzmeb"));
    EXPECT_FALSE(clerk.isOpen("funqzctm"));

    // Both are picked by position: the last entry of the last pad must be the one that hides the
    // desk. An entry or a pad added behind it would be triggered instead.
    QMenu* maintenance = clerk.desk().menuBar()->actions().last()->menu();
    clerk.perform([&] { maintenance->actions().last()->trigger(); });
    EXPECT_FALSE(clerk.desk().isVisible());
}

// One open panel is taken through three cases, each relying on the file the one before left: a
// sound program, one that cannot be parsed, and none at all.
TEST(StartUp, APanelsAdjustIconEditsItsProgramAndThenChecksIt) {
    Office office;
    office.write("sysinit.set", "");
    office.write("prg/Scr_funqzctm.js", "var shown = 1;\n");
    Clerk clerk(office);
    auto panel = clerk.open("funqzctm");
    panel.press("adjustbtn");
    clerk.window("nvedit").press("closebtn");
    // Reading the messages also empties the list, so each check sees just what came since the one
    // before. The next check therefore lists two messages, not three.
    EXPECT_THAT(office.messages(), ElementsAre("按確定編譯程式prg\\Scr_funqzctm.js"));

    panel.press("adjustbtn");
    // The parenthesis after "if" is never closed, so the program cannot be parsed. It is saved
    // before the editor closes because the check runs on closing; the prompt still comes first and
    // the error after it.
    clerk.window("nvedit").type("source", "if (shown {\n}\n").press("savebtn").press("closebtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("按確定編譯程式"), "程式prg\\Scr_funqzctm.js編寫錯誤,請修正"));

    // The panel stays open while the file goes, so the button has to look for the program at each
    // press. Without it there is a message and no editor.
    QFile::remove(office.folder() + "/prg/Scr_funqzctm.js");
    panel.press("adjustbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("不存在")));
    EXPECT_FALSE(clerk.isOpen("nvedit"));
}

// Missing first, then present, with the same window open throughout: the file must be looked for
// at each press, not once when the window opens.
TEST(StartUp, TheAboutWindowsAdjustButtonEditsItsProgramAtOnceAndThenChecksIt) {
    Office office;
    office.write("sysinit.set", "");
    Clerk clerk(office);
    auto about = clerk.open("versview");
    about.press("adjustbtn");
    EXPECT_THAT(office.messages(), ElementsAre("欄位名稱調整檔(prg\\scr_versview.js),不存在"));
    EXPECT_FALSE(clerk.isOpen("nvedit"));

    office.write("prg/scr_versview.js", "var shown = 1;\n");
    about.press("adjustbtn");
    EXPECT_FALSE(clerk.isOpen("scr_stdadj"));
    clerk.window("nvedit").press("closebtn");
    // A sound program is reported here by a second message, whereas a panel's sound program ends
    // with the prompt alone.
    EXPECT_THAT(office.messages(), ElementsAre("請按確定鈕開始編譯程式!", "prg\\scr_versview.js 編譯完成,沒有錯誤"));
}

// Each panel gets an office of its own, so the places set by one cannot pass for those of the
// next.
TEST(StartUp, APanelPutsTheFirstPlaceAtItsOwnCornerAndTheOthersOffIt) {
    for (const char* name : {"funqzctm", "funqzmeb", "funqzinout"}) {
        Office office;
        Clerk clerk(office);
        // The first place is moved away beforehand. Finding it at 0, 0 afterwards then proves that
        // the opened panel set it.
        office.station().anchor(1) = {7, 9};
        clerk.open(name);
        // Top comes first and left second: the pair 4.8, 10.63 is place 3 with its top at 4.8. The
        // numbers are compared exactly, with no tolerance.
        std::vector<std::pair<double, double>> places;
        for (int number = 1; number <= 4; ++number)
            places.emplace_back(office.station().anchor(number).top, office.station().anchor(number).left);
        EXPECT_EQ(places, (std::vector<std::pair<double, double>>{{0, 0}, {3.75, 0}, {4.8, 10.63}, {10, 0}})) << name;
    }
}

TEST(StartUp, AGivenUpLoginBuildsAndSavesNothing) {
    Office office;
    office.settings().set(setting::firstRun, "0");
    office.settings().turn(setting::passwordChecking, true);
    office.settings().save();
    // Taken after save() and before the Clerk exists. The whole content is compared at the end, so
    // a changed setting anywhere in it would show.
    const QByteArray settings = office.read("sysinit.ovl").toUtf8();
    Clerk clerk(office);
    // False comes back while the login window is still open; pressing cancel afterwards must not
    // build the menu late.
    clerk.perform([&] { EXPECT_FALSE(StartUp(clerk.desk()).run()); });
    clerk.window("getpass").press("cancelbtn");
    EXPECT_THAT(padsOf(clerk.desk()), testing::IsEmpty());
    EXPECT_EQ(office.read("sysinit.ovl").toUtf8(), settings);
}

TEST(StartUp, TheMakersEmptyAddressesShowNoLine) {
    Office office;
    Clerk clerk(office);
    // The about window must not have the controls at all, while the panel is asked only whether
    // its control is shown. That "maker" is shown proves that the panel does draw its maker's
    // lines.
    auto about = clerk.open("versview");
    EXPECT_EQ(about.form().findControl("web"), nullptr);
    EXPECT_EQ(about.form().findControl("mail"), nullptr);
    auto panel = clerk.open("funqzctm");
    EXPECT_TRUE(panel.isShown("maker"));
    EXPECT_FALSE(panel.isShown("makertel"));
}

// Each case names the identifier found at the start, whether the start goes on, the messages and
// the identifier stored afterwards. The former identifier is replaced but still ends this start; a
// foreign one is refused and left as it was.
TEST(StartUp, OnlyThisProgramsIdentifierStartsItAndTheFormerOneIsAdjusted) {
    const struct {
        const char* identifier;
        bool starts;
        QStringList messages;
        const char* stored;
    } cases[] = {
        {programIdentifier, true, {}, programIdentifier},
        {"NVERP_QZV50", false, {"版本調整設定完成,請重新進入系統"}, programIdentifier},
        {"NV_QZV40", false, {"版本不符,無法使用"}, "NV_QZV40"},
        {"", false, {"版本不符,無法使用"}, ""},
    };
    for (const auto& [identifier, starts, messages, stored] : cases) {
        SCOPED_TRACE(identifier);
        Office office;
        office.settings().set(setting::firstRun, "0");
        // The variable holds two leading characters and then the identifier. The test keeps the
        // two and exchanges the rest: after a start with NVERP_QZV50 it expects the same two
        // followed by programIdentifier.
        const QString kind = office.settings().variable("_xprogram").text().left(2);
        office.settings().setVariable("_xprogram", kind + identifier);
        office.settings().save();
        {
            Clerk clerk(office);
            EXPECT_EQ(startUp(clerk), starts);
            EXPECT_EQ(office.messages(), messages);
        }
        // The stored value is looked at after the restart, as the next start would find it.
        office.restart();
        EXPECT_EQ(office.settings().variable("_xprogram").text(), kind + stored);
    }
}

TEST(StartUp, TheVersionIsRecordedAsUpdatedOnlyAfterACompletedUpdate) {
    Office office;
    office.settings().set(setting::firstRun, "0");
    office.settings().turn(setting::structureUpdateAtStart, true);
    office.settings().setVariable("_xoldverno", "05.40.0001");
    office.settings().save();
    // Makes one whole start: answers the question, presses the given button in autondx, closes the
    // clerk's desk, restarts the office and returns the version then on record. EXPECT_TRUE is
    // used since ASSERT_TRUE cannot stand in a lambda that returns a value.
    const auto startAndPress = [&](const char* button) {
        // Set ahead of the start, because the question is put while run() is working.
        office.answer(Answer::Yes);
        {
            Clerk clerk(office);
            clerk.perform([&] { EXPECT_TRUE(StartUp(clerk.desk()).run()); });
            clerk.window("autondx").press(button);
        }
        office.restart();
        return office.settings().variable("_xoldverno").text();
    };
    const QString question = "請確認已先作備份及所有使用者已離線,是否繼續";
    EXPECT_EQ(startAndPress("scmdbtn4"), "05.40.0001") << "only closed";
    EXPECT_THAT(office.messages(), ElementsAre(question));
    // The first start recorded nothing, so this one puts the same question again. Only with this
    // button does the record change from 05.40.0001 to programVersion.
    EXPECT_EQ(startAndPress("scmdbtn3"), programVersion);
    EXPECT_THAT(office.messages(), ElementsAre(question, "資料結構更新完成", QString("版本已更新為") + programVersion));
}

// The setting structureUpdateAtStart is not touched here: the missing column alone must bring on
// the update. Answered No, the start ends; answered Yes, the panel opens only once the update is
// through.
TEST(StartUp, DatabasesOlderThanTheProgramAreNamedAndUpdatedBeforeAnyFormOpens) {
    Office office;
    office.settings().set(setting::firstRun, "0");
    office.settings().save();
    // Added while the table is still whole, so that the last check can show that the update keeps
    // existing rows.
    office.add("ctm", {{"ctmno", "M00001"}, {"ctmname", "許功蓋"}});
    // As a database made by an earlier version has it.
    office.store().execute("ALTER TABLE ctm DROP COLUMN shortname");
    office.restart();
    const QString lacking = "資料庫的結構比本版程式舊,缺少下列資料表或欄位,須先執行結構更新:\nctm.shortname";
    const QString question = "請確認已先作備份及所有使用者已離線,是否繼續";
    {
        office.answer(Answer::No);
        Clerk clerk(office);
        EXPECT_FALSE(startUp(clerk));
        EXPECT_THAT(office.messages(), ElementsAre(lacking, question, "請重新確認後再執行本系統!"));
        EXPECT_FALSE(clerk.isOpen("funqzctm"));
    }
    office.restart();
    office.answer(Answer::Yes);
    Clerk clerk(office);
    // True means that the start goes on, not that the panel is open: autondx stands in between,
    // and funqzctm follows when its update is done.
    clerk.perform([&] { EXPECT_TRUE(StartUp(clerk.desk()).run()); });
    EXPECT_FALSE(clerk.isOpen("funqzctm")) << "no form before the update";
    clerk.window("autondx").type("getkey1", "BAK\\").press("scmdbtn3");
    EXPECT_THAT(office.messages(),
                ElementsAre(lacking, question, "資料結構更新完成", QString("版本已更新為") + programVersion));
    EXPECT_TRUE(clerk.isOpen("funqzctm"));
    EXPECT_THAT(office.store().lackedStructure(), testing::IsEmpty());
    EXPECT_EQ(office.store().lookUp("ctm", "ctmno", "M00001", "ctmname"), "許功蓋") << "the rows are kept";
}

// Three starts in a row: a login that no user can pass, the console in its place, and a start
// without a login. Each Clerk's block ends before the restart that leads to the next.
TEST(StartUp, AnOfficeWithLoginsButNoUserGetsBackInThroughTheConsole) {
    Office office;
    office.settings().set(setting::firstRun, "0");
    office.settings().turn(setting::passwordChecking, true);
    office.settings().turn(setting::singleLogin, false);
    office.settings().save();
    {
        Clerk clerk(office);
        clerk.perform([&] { EXPECT_FALSE(StartUp(clerk.desk()).run()); });
        clerk.window("getpass").type("logno", "admin").type("password", "admin").press("okbtn");
        EXPECT_THAT(office.messages(), ElementsAre("無此使用識別碼,請重新輸入"));
        clerk.window("getpass").press("cancelbtn");
        EXPECT_THAT(padsOf(clerk.desk()), testing::IsEmpty());
    }
    // The way back in that the guide tells: the marker file opens the console, which switches logins off.
    office.write("sysinit.exe", "");
    office.restart();
    {
        Clerk clerk(office);
        // The marker file lies in the folder before this start, so nvtool opens instead of
        // getpass. The start itself still ends with false and builds no session.
        clerk.perform([&] { EXPECT_FALSE(StartUp(clerk.desk()).run()); });
        auto console = clerk.window("nvtool");
        // Return or Tab finishes an entry before the next one is typed. Whether the 0 at position
        // 40 took effect is judged by the start below, which must show no getpass.
        console.type("choice", "1").key(Qt::Key_Return).type("position", "40").key(Qt::Key_Tab);
        console.type("character", "0").press("runbtn");
        EXPECT_THAT(office.messages(), ElementsAre("參數設定完成"));
        console.type("choice", "0").key(Qt::Key_Return);
        EXPECT_FALSE(clerk.isOpen("nvtool"));
    }
    // The marker has to be gone, or the next start would open the console again instead of the
    // panel.
    EXPECT_FALSE(QFile::exists(office.folder() + "/sysinit.exe"));
    office.restart();
    Clerk clerk(office);
    EXPECT_TRUE(startUp(clerk));
    EXPECT_FALSE(clerk.isOpen("getpass"));
    EXPECT_TRUE(clerk.isOpen("funqzctm"));
}

TEST(StartUp, AFullChangeLogInUseElsewhereIsArchivedAtALaterStartOrOnceTheClerkHasWaited) {
    Office office;
    office.settings().set(setting::firstRun, "0");
    office.settings().turn(setting::changeLog, true);
    office.settings().save();
    Crtnvlog(office.station());
    // The insert below copies this one row, so exactly one must exist: 1 row times 10,000 numbers,
    // plus the row itself, makes 10,001. With two rows it would add 20,000.
    insertlog(office.station(), {"進入處理"});
    const QString columns = "datadate, sysname, tradeno, starttime, cmdname, hostid, osuser, dbuser, okmark, rem, "
                            "transnote";
    openChangeLog(office.station())
        ->execute(QString("INSERT INTO sysnvlog(%1) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                          "WHERE i < 10000) SELECT %1 FROM sysnvlog, n")
                      .arg(columns));
    ASSERT_EQ(changeLogCount(office.station()), 10'001);
    // Lists the folder anew at each call, so it also sees an archive made after this line.
    const auto archives = [&] { return QDir(office.folder() + "/upd").entryList({"nvlog*"}); };
    const QString question = "異動記錄檔使用中無法封存,下次封存(是)或要等待(否)";
    // Another station, in the middle of logging a row.
    std::unique_ptr<Store> other = openChangeLog(office.station());

    {
        // Yes puts the archiving off: the start succeeds and no archive appears while the other
        // connection is open.
        office.answer(Answer::Yes);
        Clerk clerk(office);
        EXPECT_TRUE(startUp(clerk));
        EXPECT_THAT(office.messages(), ElementsAre(question));
        EXPECT_THAT(archives(), testing::IsEmpty());
    }
    // No: it waits, and tries again once the other station is done. The archive holds every row, with its heads.
    const int rows = changeLogCount(office.station());
    EXPECT_GT(rows, 10'001);
    // The other connection closes while the question is on screen. It is still in the way at the
    // first try, which brings up the question, and gone at the second.
    office.fakes().dialogs.whileShown = [&](const Message&) { other.reset(); };
    Clerk clerk(office);
    EXPECT_TRUE(startUp(clerk));
    EXPECT_THAT(office.messages(), ElementsAre(question));
    EXPECT_THAT(archives(), ElementsAre("nvlog20250616_10.csv"));
    // Each row ends in one line break and the line of column heads adds one, hence rows + 1.
    EXPECT_EQ(office.read("upd/nvlog20250616_10.csv").count('\n'), rows + 1);
    // Not compared with zero, because a start writes log rows of its own.
    EXPECT_LT(changeLogCount(office.station()), 10);
}

TEST(StartUp, TheFrameShowsNoCloseBoxAndEndsWithTheSessionOnlyWhenNothingWouldBeLost) {
    Office office;
    office.settings().turn(setting::firstRun, false);
    office.settings().save();
    Clerk clerk(office);
    ASSERT_TRUE(startUp(clerk));
    const Qt::WindowFlags flags = clerk.desk().windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    // The clerk can reach the desktop. Windows draws a close box with it, which the frame greys there.
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));

    // Nor does a close sent by the window system (the system menu's Close, Alt+F4) end it, with no form open.
    QCloseEvent fromTheSystem;
    // Events made by a program count as its own; this helper from Qt's test headers marks one as
    // coming from the window system. The cast below is there because QObject declares event()
    // public and QWidget protected. The call is virtual, so it still reaches the desk's own
    // handling.
    QSpontaneKeyEvent::setSpontaneous(&fromTheSystem);
    // Delivered as the window system delivers it: sending an event makes it the program's own.
    clerk.perform([&] { static_cast<QObject&>(clerk.desk()).event(&fromTheSystem); });
    // A QCloseEvent begins as accepted, so this shows that the desk turned it down.
    EXPECT_FALSE(fromTheSystem.isAccepted());
    EXPECT_THAT(office.messages(), testing::IsEmpty());

    EXPECT_TRUE(mayEndWithTheSession(clerk.desk()));
    auto prospect = clerk.open("ctmp");
    EXPECT_TRUE(mayEndWithTheSession(clerk.desk())) << "a window that holds nothing typed";
    // Tab leaves the field, so the name counts as entered but is not saved. From here until
    // abortbtn the session must not end the program.
    prospect.press("newbtn").type("ctmname", "王小明").key(Qt::Key_Tab);
    EXPECT_FALSE(mayEndWithTheSession(clerk.desk()));
    prospect.press("abortbtn");
    // Read only to empty the list; what giving up the entry may have said is not under test.
    office.messages();
    EXPECT_TRUE(mayEndWithTheSession(clerk.desk()));
    // Work in progress blocks the end by itself, even with nothing typed: the question is asked
    // from inside act(), while the window is busy.
    clerk.perform([&] {
        clerk.desk().windows().back()->act([&] { EXPECT_FALSE(mayEndWithTheSession(clerk.desk())) << "at work"; });
    });
}

/// The real program, in a working folder of its own.
class RealProgram : public testing::Test {
protected:
    // ASSERT_TRUE can stand here because the function returns void.
    void start() {
        program.setWorkingDirectory(office.folder());
        program.start(builtProgram("nverp_qz"));
        ASSERT_TRUE(program.waitForStarted());
    }

    Office office;
    // Declared after the office, so destroyed before it: QProcess ends a child that is still
    // running before the office goes.
    QProcess program;
};

TEST_F(RealProgram, TheExitOfTheChosenPanelEndsTheProgramWithStatusZero) {
    office.settings().set(setting::firstRun, "1");
    office.settings().set(setting::entryScreen, "1");
    // The child process sees only what is on disk, so settings and script must be written before
    // start().
    office.settings().save();
    // The member panel's own adjustment program presses its exit: the program ends only if that panel opened.
    office.write("prg/Scr_funqzmeb.js", "ooKey.exit.click();");
    start();
    ASSERT_TRUE(program.waitForFinished(30'000)) << program.readAllStandardError().toStdString();
    // Checked apart from the code, since an exit code means something only after a normal exit.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(RealProgram, StartsInTheFolderItIsGivenAndRefusesAnArgumentItDoesNotKnow) {
    office.settings().set(setting::firstRun, "1");
    office.settings().set(setting::entryScreen, "1");
    office.settings().save();
    office.write("prg/Scr_funqzmeb.js", "ooKey.exit.click();");
    QTemporaryDir elsewhere;
    program.setWorkingDirectory(elsewhere.path());
    // Starts the program, waits for its end and returns its standard error. One QProcess serves
    // all the runs, which works because each has ended before the next begins. Standard output
    // stays unread here, for the help check to fetch.
    const auto run = [&](const QStringList& arguments) {
        program.start(builtProgram("nverp_qz"), arguments);
        EXPECT_TRUE(program.waitForFinished(30'000)) << arguments.join(' ').toStdString();
        return QString::fromLocal8Bit(program.readAllStandardError());
    };

    // The path is relative to the folder the program is started in, so the argument must be
    // resolved from there. The exit script lies only in the office's folder; status zero shows
    // that it was found.
    run({QDir(elsewhere.path()).relativeFilePath(office.folder())});
    EXPECT_EQ(program.exitCode(), 0) << "the office's own panel ended it";
    const struct {
        QStringList arguments;
        const char* said;
    } refused[] = {
        {{"--frobnicate"}, "unknown option: --frobnicate"},
        {{"-x", office.folder()}, "unknown option: -x"},
        {{office.folder(), elsewhere.path()}, "only one folder"},
    };
    // A refusal gives both its reason and the usage line on standard error, with status 2. Asked
    // for by --help, the usage goes to standard output with status 0.
    for (const auto& [arguments, said] : refused) {
        const QString answer = run(arguments);
        EXPECT_EQ(program.exitCode(), 2) << said;
        EXPECT_THAT(answer.toStdString(), testing::AllOf(HasSubstr(said), HasSubstr("usage: nverp_qz [FOLDER]")));
    }
    EXPECT_THAT(QDir(elsewhere.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), testing::IsEmpty())
        << "no office made where it was started";
    run({"--help"});
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_THAT(program.readAllStandardOutput().toStdString(), HasSubstr("usage: nverp_qz [FOLDER]"));
}

TEST(RealProgramAlone, InAnEmptyFolderBuildsTheDataAndWaitsForTheFirstRunChoice) {
    QTemporaryDir empty;
    QProcess program;
    program.setWorkingDirectory(empty.path());
    program.start(builtProgram("nverp_qz"));
    // False also comes back for a process that never started; the data file checked next proves
    // that this one ran. The two seconds are at the same time what it gets to build its data.
    EXPECT_FALSE(program.waitForFinished(2000));
    EXPECT_TRUE(QFileInfo::exists(empty.filePath("data/ZV.sqlite")));
    program.kill();
    // Waits for the killed process to be gone before its folder is removed.
    program.waitForFinished();
}

} // namespace
} // namespace nv::test
