/*
 * Drives the window `nvtool` as a clerk would: a key typed at the menu chooses a step, the step's
 * fields are filled, and `runbtn` carries it out. The outcome is read from the messages, from the
 * window, and after a restart from the settings and tables that were really saved. Reading
 * office.messages() also empties it, so each check covers what was said since the one before. The
 * tests of moving between files and a server skip themselves when the run has no server.
 */
#include "classes/controls/choices.h"
#include "classes/desk/window_frame.h"
#include "core/server/server_connection.h"
#include "platform/os/replace_file.h"
#include "schema/schema.h"
#include "shell/start_up.h"
#include "support/clerk.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

/// Chooses an option at the menu.
Window& choose(Window& console, const QString& key) {
    // Return is what makes the menu act on the typed key. The window is handed back so that the
    // fields of the step can be filled in the same chain.
    return console.type("choice", key).key(Qt::Key_Return);
}

// The clerk works in the office, so the office is declared first and, as members are destroyed in
// reverse order, outlives it.
class Console : public testing::Test {
protected:
    Window open() { return clerk.open("nvtool"); }

    Office office;
    Clerk clerk{office};
};

/// On a desk of 1024 by 768 as on a larger one, the window holds the whole of the step chosen, its button too, in
/// sight without scrolling; it grows with the step's fields and shrinks back with a step of fewer.
TEST_F(Console, TheWindowHoldsTheWholeOfTheStepChosen) {
    const std::vector<std::pair<QString, std::vector<const char*>>> steps{
        {"1", {"position", "character", "runbtn"}},
        {"H", {"dbhost", "dbport", "dbuser", "dbpwd", "dbstep", "runbtn"}},
        {"G", {"temppath", "runbtn"}},
    };
    for (const QSize desk : {QSize(1024, 768 - 52), QSize(1280, 720), QSize(1920, 1080 - 52)}) {
        clerk.perform([&] { clerk.desk().resize(desk); });
        auto console = open();
        // A scroll area keeps its widget inside a viewport, so the area is the form's grandparent.
        // If the form is ever placed otherwise the cast gives null, and the assertion stops the
        // test before it is used.
        const auto* scroller = qobject_cast<const QScrollArea*>(console.form().parentWidget()->parentWidget());
        ASSERT_NE(scroller, nullptr);
        std::map<QString, int> heights;
        for (const auto& [key, names] : steps) {
            choose(console, key);
            const QString where = QString("%1 by %2, [%3]").arg(desk.width()).arg(desk.height()).arg(key);
            EXPECT_EQ(scroller->verticalScrollBar()->value(), 0) << where.toStdString();
            EXPECT_EQ(scroller->horizontalScrollBar()->value(), 0) << where.toStdString();
            for (const char* name : names) {
                const QWidget* control = console.form().control(name).widget();
                // The control's place is worked out in the viewport's coordinates, and contains()
                // asks for the whole rectangle. A button with one row of pixels below the edge
                // therefore counts as out of sight.
                const QRect place(control->mapTo(scroller->viewport(), QPoint()), control->size());
                EXPECT_TRUE(control->isVisible() && scroller->viewport()->rect().contains(place))
                    << where.toStdString() << ": " << name << " out of sight";
            }
            heights[key] = WindowFrame::of(console.form())->height();
        }
        EXPECT_GT(heights["H"], heights["1"]) << desk.width();
        // G is chosen after H, so an equal height shows that the window shrank back and did not
        // keep the room that H needed.
        EXPECT_EQ(heights["G"], heights["1"]) << desk.width();
        console.press("quitbtn");
    }
}

/// The console stands in the middle of the desk whatever the fields of its step, and each return to the menu draws
/// the date and time of that moment.
TEST_F(Console, StaysCentredAsItsStepsComeAndGoAndRedrawsTheTimeAtTheMenu) {
    clerk.perform([&] { clerk.desk().resize(1024, 768 - 52); });
    office.setClock(QDateTime(QDate(2025, 6, 16), QTime(10, 30, 0)));
    auto console = open();
    // Gives an empty text when no label starts with the caption, which then fails the comparison
    // with the expected line.
    const auto shownTime = [&] {
        for (const QLabel* label : console.form().findChildren<QLabel*>())
            if (label->text().startsWith("系統日期:"))
                return label->text();
        return QString();
    };
    EXPECT_EQ(shownTime(), "系統日期:20250616   時間:10:30:00");
    const QWidget* frame = WindowFrame::of(console.form());
    const int middle = frame->parentWidget()->width() / 2;
    for (const char* key : {"H", "1", "G", "H"}) {
        choose(console, key);
        // Lets pending layout and move events take effect before the position is measured. On this
        // desk the middle is 1024 / 2 = 512, and the two pixels of tolerance allow for rounding in
        // odd widths.
        clerk.perform([] { QCoreApplication::processEvents(); });
        EXPECT_NEAR(frame->geometry().center().x(), middle, 2) << key;
    }
    office.setClock(QDateTime(QDate(2025, 6, 16), QTime(10, 31, 5)));
    // Any step that runs to its end would do here: what counts is the return to the menu, where
    // the line must show 10:31:05 and no longer 10:30:00.
    choose(console, "1").type("position", "5").type("character", "X").press("runbtn");
    EXPECT_EQ(shownTime(), "系統日期:20250616   時間:10:31:05");
}

TEST_F(Console, OneCharacterOfAStringIsChangedAndSavedAtOnce) {
    auto console = open();
    // Leaving the position by Tab fills in the character now stored there. Position 40 is the one
    // that setting::passwordChecking reads, which ties the numbering of the console to that of the
    // settings.
    choose(console, "1").type("position", "40").key(Qt::Key_Tab);
    EXPECT_EQ(console.text("character"), office.settings().mark(setting::passwordChecking));
    console.type("character", "1").press("runbtn");
    EXPECT_THAT(office.messages(), ElementsAre("參數設定完成"));
    EXPECT_EQ(console.text("choice"), "0");

    // A lower-case key works like an upper-case one; position 400 is the last.
    choose(console, "a").type("position", "400").type("character", "Z").press("runbtn");
    // One past the end. It is refused with the allowed range, and after the restart position 401
    // still reads as a blank.
    choose(console, "A").type("position", "401").type("character", "Y").press("runbtn");
    EXPECT_THAT(office.messages(), ElementsAre("參數設定完成", "輸入參數<1-400>"));

    // The settings are read anew from what was saved, so the checks below do not merely see values
    // still in memory.
    office.restart();
    EXPECT_TRUE(office.settings().isOn(setting::passwordChecking));
    EXPECT_EQ(office.settings().mark({'0', 400}), "Z");
    EXPECT_EQ(office.settings().mark({'0', 401}), " ");
}

TEST_F(Console, VariablesTheTemporaryFolderAndThePageQuestion) {
    auto console = open();
    choose(console, "B").type("variable", "_xtitle").type("value", "翠嶺商行").press("runbtn");
    // No text variable has this name, so the step answers with a refusal where the one before
    // reported success.
    choose(console, "B").type("variable", "_xnothing").press("runbtn");
    choose(console, "G").type("temppath", "c:\\work").press("runbtn");
    choose(console, "K");
    choose(console, "K");
    // This key belongs to no step: the five messages below all come from the five choices before
    // it.
    choose(console, "%");
    EXPECT_THAT(office.messages(), ElementsAre("變數設定完成", Says("不是文字設定"), "暫存檔路徑設定完成",
                                               "頁數選擇設定完成", "頁數選擇設定完成"));
    office.restart();
    EXPECT_EQ(office.settings().variable("_xtitle").text(), "翠嶺商行");
    // The folder was typed without a closing separator and is saved with one, as c:\work\.
    EXPECT_EQ(office.settings().variable("_xtemppath").text(), "c:\\work\\");
    EXPECT_EQ(office.settings().mark(setting::askPageRange), "1");
}

TEST_F(Console, AVariableIsShownAndSavedWhole) {
    const QString address = "台北市中正區重慶南路一段一百二十二號之三十二樓甲室乙丙丁戊己庚辛";
    // Makes sure that the sample really has the 32 characters the test means to carry through the
    // box.
    ASSERT_EQ(address.size(), 32);
    office.settings().setVariable("_xaddress", address);
    office.settings().setVariable("_xtel", "02-2311-0001");
    auto console = open();
    choose(console, "B").type("variable", "_xaddress").key(Qt::Key_Tab);
    EXPECT_EQ(console.text("value"), address);
    // Run without touching the value: a box that had cut the text on showing it would now save the
    // cut text over the whole one.
    console.press("runbtn");
    // 32 + 32 + 1 + 40 = 105 characters, far beyond the first sample and of both wide and narrow
    // letters.
    const QString longer = address + address + "、" + QString(40, 'x');
    choose(console, "B").type("variable", "_xtel").key(Qt::Key_Tab).type("value", longer).press("runbtn");
    EXPECT_THAT(office.messages(), ElementsAre("變數設定完成", "變數設定完成"));
    office.restart();
    EXPECT_EQ(office.settings().variable("_xaddress").text(), address);
    EXPECT_EQ(office.settings().variable("_xtel").text(), longer);
}

TEST_F(Console, StatementsRunOneAfterAnotherUntilABlankLine) {
    office.add("ctm", {{"ctmno", "M1"}});
    auto console = open();
    choose(console, "C").type("command", "update ctm set ctmname = '甲'").press("runbtn");
    // Two statements in one line are refused together. The customer found below shows that not
    // even the first was run, and the text stays in the box to be corrected.
    console.type("command", "delete from ctm; delete from cash").press("runbtn");
    EXPECT_EQ(console.text("command"), "delete from ctm; delete from cash");
    // A blank command ends the step and leads back to the menu, where the choice is 0 again.
    console.type("command", "").press("runbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("1筆資料變更"), Says("一次只能執行一個")));
    EXPECT_EQ(office.column("ctm", "ctmname"), QStringList{"甲"});
    EXPECT_EQ(console.text("choice"), "0");
}

TEST_F(Console, AFailedConnectionTestSavesNoPassword) {
    auto console = open();
    // Nothing is expected to listen at port 1 of this machine, so the connection test fails
    // without needing a server.
    choose(console, "J").type("server", "127.0.0.1,1").type("uid", "sa").type("pwd", "Tr0ub4dor").press("runbtn");
    EXPECT_THAT(office.messages(), ElementsAre("通道無法建立,測試失敗"));
    EXPECT_EQ(console.text("pwd"), "");
    EXPECT_LT(office.station().servers().currentHandle, 0);
    // Saved on purpose: a password that the failed test had left in the settings in memory would
    // now reach the file and be found.
    office.settings().save();
    EXPECT_FALSE(os::readFile(office.settings().path()).contains("Tr0ub4dor"));
    // Running the step with a blank server closes the console itself and does not go back to the
    // menu.
    choose(console, "J").type("server", "").press("runbtn");
    EXPECT_FALSE(console.isOpen());
}

TEST_F(Console, TheServerIsTestedWithoutShowingItsPasswordAndAnOfficeOnFilesGoesThereOnlyByMoving) {
    // The rest is about an office on files. In a run on a server the office first gives up its
    // server and restarts, and the assertion below stops the test if that did not take effect.
    if (onServer()) {
        office.settings().setServer(std::nullopt);
        office.settings().saveServer();
        const auto left = office.leaveServer();
        office.restart();
    }
    ASSERT_FALSE(office.store().server());
    auto console = open();
    choose(console, "H").type("dbhost", "127.0.0.1").type("dbport", "1").type("dbname", "office");
    // The cast to a reference throws if the entry is not a combo, so the list below is never read
    // from another kind of control.
    const auto& modes = dynamic_cast<const combo&>(console.form().entry("dbsslmode"));
    EXPECT_THAT(modes.items(), ElementsAre("", "disable", "allow", "prefer", "require", "verify-ca", "verify-full"));
    console.choose("dbsslmode", "require");
    console.type("dbpwd", "Tr0ub4dor").type("dbstep", "2").press("runbtn");
    EXPECT_EQ(console.text("dbpwd"), "Tr0ub4dor") << "kept for the next step";
    // Step 1 saves a server's address, but for an office on files it only points to the move into
    // the server. Otherwise the office would be sent to a database without its data.
    console.type("dbstep", "1").press("runbtn");
    console.type("dbstep", "7").press("runbtn");
    console.type("dbhost", "").type("dbname", "").type("dbstep", "3").press("runbtn");
    // Taken once into a list, because a second call would find the messages gone. The count is
    // asserted before single entries are read by index.
    const QStringList messages = office.messages();
    ASSERT_EQ(messages.size(), 4);
    EXPECT_THAT(messages[0].toStdString(), testing::StartsWith("資料庫伺服器連線失敗"));
    EXPECT_THAT(messages[1].toStdString(), testing::HasSubstr("搬入伺服器"));
    EXPECT_THAT(messages.mid(2), ElementsAre("作業請輸入1-5", "請輸入伺服器或資料庫"));
    EXPECT_FALSE(messages.join("").contains("Tr0ub4dor"));
    console.type("dbstep", "").press("runbtn");
    EXPECT_EQ(console.text("choice"), "0");
    if (!onServer()) {
        office.restart();
        EXPECT_FALSE(office.store().server());
    }
}

TEST(ConsoleServer, AnOfficeMovesOntoAServerAndBackAndItsServerIsSetWithASealedPassword) {
    if (!onServer())
        GTEST_SKIP() << "It needs a server.";
    // Made before the office, so that it is dropped after the office's last connection to it.
    QTemporaryDir elsewhere;
    // A second database, apart from the one the office starts on, to be the goal of the later
    // move.
    const auto target = serverDatabaseFor(elsewhere.path());
    Office office;
    office.add("ctm", {{"ctmno", "M00001"}});
    {
        // The clerk and the console live only in this block, so both are gone before the office
        // leaves its server and restarts.
        Clerk clerk(office);
        auto console = clerk.open("nvtool");
        choose(console, "H");
        EXPECT_EQ(console.text("dbname"), office.settings().server()->database);
        // The test server asks no password, so a kept one changes nothing but the settings.
        console.choose("dbsslmode", "disable");
        console.type("dbpwd", "Tr0ub4dor").type("dbstep", "1").press("runbtn");
        EXPECT_EQ(console.text("dbpwd"), "Tr0ub4dor") << "kept for the console's run";
        EXPECT_FALSE(os::readFile(office.settings().path()).contains("Tr0ub4dor"));
        // The file does not show the password in plain, yet reading the file again gives it back:
        // it is stored sealed and can be opened by the settings.
        office.settings().reload();
        EXPECT_EQ(office.settings().server()->password, "Tr0ub4dor");
        EXPECT_EQ(office.settings().server()->sslmode, "disable");
        // Step 5 brings the data back into files. The update that follows runs in the same console
        // without a restart, and its result is found in the files further down.
        console.type("dbstep", "5").press("runbtn");
        // The console goes on in the files that the stations now use.
        choose(console, "C").type("command", "update ctm set ctmname = '甲'").press("runbtn");
        EXPECT_THAT(office.messages(), ElementsAre("資料庫伺服器設定完成", Says("搬回資料檔"), Says("1筆資料變更")));
    }
    const auto left = office.leaveServer();
    office.restart();
    ASSERT_FALSE(office.store().server());
    EXPECT_EQ(office.column("ctm", "ctmname"), QStringList{"甲"});
    office.add("ctm", {{"ctmno", "M00002"}});

    Clerk clerk(office);
    auto console = clerk.open("nvtool");
    choose(console, "H").type("dbname", target->address().database);
    // Steps 2, 3 and 4 test the connection, create the tables and move the data. The move needs
    // the tables of step 3, and it ends at the menu.
    for (const char* step : {"2", "3", "4"})
        console.type("dbstep", step).press("runbtn");
    EXPECT_EQ(console.text("choice"), "0");
    // The settings now name the server, and the copy there is not moved onto a second time.
    choose(console, "H");
    EXPECT_EQ(console.text("dbname"), target->address().database);
    console.type("dbstep", "4").press("runbtn");
    choose(console, "C").type("command", "update ctm set ctmname = '乙' where ctmno = 'M00002'").press("runbtn");
    EXPECT_THAT(office.messages(),
                ElementsAre("資料庫伺服器連線成功,這個資料庫可以存放事務所的資料", "資料庫伺服器上的資料表建立完成",
                            Says("搬入資料庫伺服器"), Says("資料已在資料庫伺服器上"), Says("1筆資料變更")));
    // The files stay behind the move.
    EXPECT_TRUE(QFile::exists(Store::fileOf(officeCatalogue().databases.front(), office.folder() + "/data")));
    // The new start must find the server in the saved settings. There 甲 was written while the data
    // were in files and 乙 after the move, so both the moved rows and later work are in the same
    // place.
    office.restart();
    EXPECT_EQ(office.store().server()->database, target->address().database);
    EXPECT_EQ(office.column("ctm", "ctmno"), (QStringList{"M00001", "M00002"}));
    EXPECT_EQ(office.column("ctm", "ctmname"), (QStringList{"甲", "乙"}));
}

TEST(ConsoleServer, AfterAMoveBackTheServersCopyIsUsedAsItIsOrReplacedAfterABackup) {
    if (!onServer())
        GTEST_SKIP() << "It needs a server.";
    Office office;
    office.add("ctm", {{"ctmno", "M00001"}});
    Clerk clerk(office);
    auto console = clerk.open("nvtool");
    // Copied now, because step 5 takes the server out of the settings and the address has to be
    // typed again afterwards.
    const ServerAddress server = office.settings().server().value();
    const auto step = [&](const char* number) {
        choose(console, "H");
        // Once the data are back in files the settings name no server, so it is typed again.
        if (!office.settings().server())
            console.type("dbhost", server.host)
                .type("dbport", server.port)
                .type("dbname", server.database)
                .type("dbuser", server.user);
        console.type("dbstep", number).press("runbtn");
        return office.messages();
    };
    const auto codes = [&] { return office.column("ctm", "ctmno"); };
    const auto datedCopies = [&] { return QDir(office.folder() + "/bak").entryList({"20250616_*"}, QDir::Dirs); };
    // A reference to the list that the dialogs answer from, so each assignment sets the replies
    // for the next step in the order of its questions.
    auto& answers = office.fakes().dialogs.answers;

    // The server keeps its copy with M00001 alone, while M00002 is added only to the files. From
    // here the two can be told apart by their codes.
    step("5");
    office.add("ctm", {{"ctmno", "M00002"}});
    // The first question offers to replace the server's copy by the files and the second to use
    // that copy as it is. Two refusals leave the office on its files.
    answers = {Answer::No, Answer::No};
    EXPECT_THAT(step("4"), ElementsAre(Says("是否以本工作站的資料檔取代"), Says("是否直接使用"),
                                       "資料庫伺服器上已有這個事務所的資料,未搬移"));
    EXPECT_FALSE(office.store().server());
    EXPECT_EQ(codes(), (QStringList{"M00001", "M00002"}));

    // Now the server's copy is taken as it is. M00002 was only in the files and is not seen any
    // more, and nothing was replaced, so no dated copy is made.
    answers = {Answer::No, Answer::Yes};
    EXPECT_THAT(step("4").last().toStdString(), testing::HasSubstr("已改用資料庫伺服器上原有的資料"));
    ASSERT_TRUE(office.store().server());
    EXPECT_EQ(codes(), QStringList{"M00001"}) << "the server's copy as it was";
    EXPECT_THAT(datedCopies(), testing::IsEmpty());

    // The files now receive the server's copy, so they hold M00001 and, with the next line,
    // M00003. M00002 does not come back.
    step("5");
    office.add("ctm", {{"ctmno", "M00003"}});
    // One answer is enough: once replacing is agreed to, the second question is not asked.
    answers = {Answer::Yes};
    EXPECT_THAT(step("4").last().toStdString(), testing::HasSubstr("資料已搬入資料庫伺服器"));
    ASSERT_TRUE(office.store().server());
    EXPECT_EQ(codes(), (QStringList{"M00001", "M00003"}));
    const QStringList dated = datedCopies();
    ASSERT_EQ(dated.size(), 1);
    Store former(officeCatalogue(), office.folder() + "/bak/" + dated[0]);
    // The server's copy held M00001 alone. A count of 2 would mean that the backup was taken after
    // the replacement.
    EXPECT_EQ(former.selectValue("SELECT count(*) FROM ctm").integer(), 1)
        << "the server's copy before it was replaced";
}

TEST(ConsoleMarker, OpensTheConsoleOnceAndThenTheProgramEnds) {
    Office office;
    office.write("sysinit.exe", "");
    office.restart();
    Clerk clerk(office);
    // Starts as true so that the false expected below can only come from run(). It is read after
    // choice 0 has left the console.
    bool ready = true;
    clerk.perform([&] { ready = StartUp(clerk.desk()).run(); });
    clerk.window("nvtool").type("choice", "0").key(Qt::Key_Return);
    EXPECT_FALSE(ready);
    // The marker is used up, so the next start goes into the program and not into the console
    // again.
    EXPECT_FALSE(QFileInfo::exists(office.folder() + "/sysinit.exe"));
}

TEST(ConsoleMarker, OpensWithoutAServerThatDoesNotAnswerSoThatItCanBeNamedAnew) {
    Office office;
    office.add("ctm", {{"ctmno", "M00001"}});
    const std::optional<ServerAddress> right = office.store().server();
    // Keeps the real server's other details when there is one and only turns host and port to
    // where nothing answers. A run on files gets a made-up address with a database name.
    ServerAddress moved = right.value_or(ServerAddress{.database = "office"});
    moved.host = "127.0.0.1";
    moved.port = "1";
    office.settings().setServer(moved);
    // The console's own entry in the change log, which is on the server too, must not keep it from opening.
    office.settings().turn(setting::changeLog, true);
    office.settings().save();
    office.write("sysinit.exe", "");
    office.restart();
    Clerk clerk(office);
    clerk.perform([&] { StartUp(clerk.desk()).run(); });
    auto console = clerk.window("nvtool");
    choose(console, "C").type("command", "update ctm set ctmname = '甲'").press("runbtn");
    console.type("command", "").press("runbtn");
    // The new address is saved although it does not answer either, so there are two messages: that
    // it was set and that it cannot be reached.
    choose(console, "H").type("dbport", "2").type("dbstep", "1").press("runbtn");
    EXPECT_THAT(office.messages(),
                ElementsAre(Says("資料庫未能開啟"), "資料庫伺服器設定完成", Says("無法連線到資料庫伺服器")));
    // Read by a separate Settings object from the folder, so port 2 is proved to be in the file
    // and not only in the running office.
    EXPECT_EQ(Settings(office.folder()).server()->port, "2");
    if (!right)
        return;

    // With the right address the console opens the data at once, and the update below works
    // without a restart.
    console.type("dbhost", right->host).type("dbport", right->port).type("dbstep", "1").press("runbtn");
    choose(console, "C").type("command", "update ctm set ctmname = '甲'").press("runbtn");
    EXPECT_THAT(office.messages(), ElementsAre("資料庫伺服器設定完成", Says("1筆資料變更")));
    console.type("command", "").press("runbtn");
    choose(console, "0");
    office.restart();
    EXPECT_EQ(office.store().server()->host, right->host);
    EXPECT_EQ(office.column("ctm", "ctmname"), QStringList{"甲"});
}

} // namespace
} // namespace nv::test
