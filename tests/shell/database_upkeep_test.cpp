/*
 * Drives the maintenance window autondx end to end, mostly by typing into its getkey1 field and
 * pressing scmdbtn3 for a structure update or scmdbtn1 for a maintenance pass. The tests then
 * compare the messages shown, the rows in the store and the files under bak with what is expected.
 * Most tests share a fixture that fills four tables and keeps a snapshot of them, so an unchanged
 * snapshot shows that a run lost or changed no row it looks at. One test stands outside the
 * fixture, because it kills updates in child processes and needs an office that this process can
 * let go of.
 */
#include "core/passwords.h"
#include "platform/os/replace_file.h"
#include "schema/copy_back.h"
#include "schema/schema.h"
#include "shell/rules/database_upkeep.h"
#include "support/clerk.h"
#include "support/killed_runs.h"
#include "support/programs.h"
#include "support/systems.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Every test gets a fresh office with the same five rows. A test that expects no data loss
// compares rows() with allRows, so a change to the rows added here has to be matched in allRows.
class DatabaseUpkeep : public testing::Test {
protected:
    DatabaseUpkeep() {
        // The line break, the indentation and the trailing blanks are deliberate content: a copy
        // that trims or reflows text makes rows() differ from allRows.
        office.add("ctm", {{"ctmno", "M1"}, {"ctmname", "王小明"}, {"rem", "第一行\n  第二行  "}});
        office.add("ctm", {{"ctmno", "M2"}, {"ctmname", "陳大文"}});
        office.add("cash", {{"tradeno", "V1"}, {"tpricea", "1500.25"}, {"datadate", Date(2025, 6, 1)}});
        office.add("wkmsg", {{"tradeno", "W1"}});
    }

    /// Types the field, presses a button of the window and gives the messages.
    QStringList run(const QString& field, const QString& button) {
        // The form is opened anew with the fixture's request, so a test that changes request
        // changes every later run. Tests with several runs expect the messages of the latest one
        // alone.
        auto form = clerk.ask("autondx", request);
        form.type("getkey1", field).press(button);
        return office.messages();
    }

    // Joins four columns into one list, so a lost, doubled or reordered row shows in a single
    // comparison. The two ctm rows give two codes and then two remarks, followed by the cash
    // amount and the wkmsg number.
    QStringList rows() {
        return office.column("ctm", "ctmno") + office.column("ctm", "rem") + office.column("cash", "tpricea") +
               office.column("wkmsg", "tradeno");
    }

    // Office comes before Clerk because members are built in the order of declaration and clerk is
    // initialised with office; they are destroyed in reverse.
    Office office;
    Clerk clerk{office};
    Request request;
    // The fourth entry is empty because M2 was added without a remark, which reads back as an
    // empty string.
    const QStringList allRows{"M1", "M2", "第一行\n  第二行  ", "", "1500.25", "W1"};
};

TEST_F(DatabaseUpkeep, TheListCoversEveryTableOnce) {
    QStringList catalogued;
    for (const DatabaseDefinition& database : officeCatalogue().databases)
        for (const TableDefinition& table : database.tables)
            catalogued << table.name.toUpper();
    // Both lists are sorted before they are compared, so order does not matter, but a name listed
    // twice or left out still fails. Catalogue names are put in upper case to match the list.
    QStringList listed = maintainedTables();
    catalogued.sort();
    listed.sort();
    EXPECT_EQ(listed, catalogued);
    // Pins the count as well, so a table added to both the catalogue and the list still fails here
    // until the number is changed.
    EXPECT_EQ(listed.size(), 57);
}

TEST_F(DatabaseUpkeep, AStructureUpdateFromTheBackupKeepsEveryRowAndCopiesTheData) {
    EXPECT_THAT(run("bak\\", "scmdbtn3"), ElementsAre("資料結構更新完成"));
    EXPECT_EQ(rows(), allRows);
    EXPECT_EQ(clerk.result()->flag(), true);
    // Its indexes, built again once the rows are in, are those that new files declare.
    if (!onServer()) {
        EXPECT_TRUE(hasPresentStructure(office.store().folder()));
    }
    // The pattern fixes the time only to the minute and leaves the rest of the name open, so two
    // copies made in the same second can both match.
    const QStringList dated = QDir(office.folder() + "/bak").entryList({"20250616_1030*"}, QDir::Dirs);
    // An assertion that stops the test, because the next line takes dated[0] and would read past
    // the end of an empty list.
    ASSERT_EQ(dated.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(office.folder() + "/bak/" + dated[0] + "/ZV.sqlite"));
    EXPECT_TRUE(QFileInfo::exists(office.folder() + "/bak/ZV.sqlite"));

    // A second update in the same second keeps the first dated copy.
    run("BAK\\", "scmdbtn3");
    EXPECT_EQ(QDir(office.folder() + "/bak").entryList({"20250616_1030*"}, QDir::Dirs).size(), 2);
    EXPECT_EQ(rows(), allRows);
}

TEST_F(DatabaseUpkeep, AnUpdateFromTheOwnDataOrBakHashesAPasswordKeptAsTypedAndKeepsWhatItReplaces) {
    // The update first reads from the folder it is about to replace, then from bak. Both have to
    // turn typed passwords into hashes.
    const QStringList sources{office.store().folder(), "bak\\"};
    for (int at = 0; at < sources.size(); ++at) {
        const QString user = "amy" + QString::number(at);
        office.add("usermark", {{"logno", user}, {"logid", "secret"}});
        office.add("useritem", {{"logno", user}, {"funno", "01-01"}, {"logid", "secret"}});
        // Makes sure the password really is stored as typed before the update; otherwise the hash
        // checks below could pass without any conversion.
        ASSERT_THAT(office.column("usermark", "logid"), testing::Contains("secret"));
        EXPECT_THAT(run(sources[at], "scmdbtn3"), ElementsAre("資料結構更新完成")) << sources[at].toStdString();
        EXPECT_EQ(rows(), allRows);
        // In the second turn this list holds amy0, hashed in the first turn, and amy1, just
        // hashed. Both must match the same password, so an existing hash may not be hashed again.
        for (const QString& hash : office.column("usermark", "logid"))
            EXPECT_TRUE(passwordMatches("secret", hash)) << hash.toStdString();
        // A null QString compares equal to an empty one, so this accepts any blank logid.
        EXPECT_THAT(office.column("useritem", "logid"), testing::Each(QString()));

        const QStringList dated = QDir(office.folder() + "/bak").entryList({"20250616_1030*"}, QDir::Dirs);
        ASSERT_EQ(dated.size(), at + 1);
        // QDir sorts by name unless told otherwise, so the last entry is the copy with the highest
        // name, taken as the one just made.
        Store kept(officeCatalogue(), office.folder() + "/bak/" + dated.last());
        EXPECT_EQ(kept.selectValue("SELECT count(*) FROM ctm").integer(), 2);
        // The copy holds the data as it was before the update. The count is 1 in both turns: in
        // the second, amy0 is already a hash and only amy1 is still as typed.
        EXPECT_EQ(kept.selectValue("SELECT count(*) FROM usermark WHERE logid = 'secret'").integer(), 1);
    }
}

TEST(StructureUpdate, KilledAtAnyMomentItLosesNoRowAndEachCopyItKeepsStandsApartFromTheData) {
    NV_LINUX_ONLY("a child that a death test starts on Windows runs the test again, in a temporary folder of its own");
    // An office of its own, which no station of this process holds while a child process updates it.
    const QTemporaryDir place;
    auto station = std::make_unique<Office>(place.path());
    const std::shared_ptr<ServerDatabase> database = station->leaveServer();
    station->add("ctm", {{"ctmno", "OLD"}});
    station->add("ctm", {{"ctmno", "NEW"}});
    // Throws when the update reports failure, so a refused update is not taken for a finished one,
    // above all in the timed run that sets the delays.
    const auto updateIn = [&](Office& office) {
        if (!updateStructure(office.station(), UpkeepField(office.store().folder())))
            throw std::runtime_error("the update was not made");
    };

    // How long a whole update takes in a child process, to spread the kills by it.
    station.reset();
    const qint64 lasting = millisecondsInAChild(place.path(), database, updateIn);

    // Spread over its second half and a little beyond, where the copies are kept and the new files swapped in.
    constexpr int kills = 12;
    int copies = 0;
    for (int kill = 0; kill < kills; ++kill) {
        // The last is killed only once it has finished: a busy machine may draw an update out past every delay.
        const bool killedMidway = kill < kills - 1;
        // The delay runs from 12/20 of the measured time at kill 0, through 20/20 at kill 8, to
        // 22/20 at kill 10. For an update of 200 ms that is 120000 to 220000 microseconds. The
        // last turn works out a delay too, but passes none on.
        const auto delay = std::chrono::microseconds(lasting * 1000 * (kills + kill) / (2 * kills - 4));
        // The old office has to go before the call. With the assignment alone it would live until
        // the new one was returned, and so still hold the data while the child updates it.
        station.reset();
        station = startAfterAKilledChild(place.path(), database, updateIn,
                                         killedMidway ? std::optional(delay) : std::nullopt);
        SCOPED_TRACE(QString("killed after %1 us").arg(delay.count()).toStdString());
        EXPECT_THAT(station->column("ctm", "ctmno"), ElementsAre("OLD", "NEW"));
        // A row saved now reaches no copy: none shares a file with the data.
        station->add("ctm", {{"ctmno", "LATER"}});
        // Reset in each turn, because bak keeps the folders of earlier turns and all of them are
        // read again. After the loop it holds the number of complete copies found in the last
        // turn, not a sum over the turns.
        copies = 0;
        for (const QFileInfo& dated : QDir(place.path() + "/bak").entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            // The copies of both databases, or none where the kill came before the decision.
            EXPECT_EQ(QFile::exists(dated.filePath() + "/ZV.sqlite"), QFile::exists(dated.filePath() + "/CR.sqlite"));
            if (!QFile::exists(dated.filePath() + "/ZV.sqlite"))
                continue;
            Store kept(officeCatalogue(), dated.filePath());
            QStringList codes;
            // Ordering by rid makes the comparison with OLD, NEW depend on row order as well as on
            // content.
            for (const Row& row : kept.select("SELECT ctmno FROM ctm ORDER BY rid"))
                codes << row.text("ctmno");
            EXPECT_THAT(codes, ElementsAre("OLD", "NEW")) << dated.fileName().toStdString();
            ++copies;
        }
        // Takes the extra row out again, so the next turn starts from the same two rows. Left in,
        // it would be carried into the next copy and fail the checks above.
        station->store().execute("DELETE FROM ctm WHERE ctmno = 'LATER'");
    }
    // The timed update's and the last one's at least.
    EXPECT_GE(copies, 2);
}

TEST_F(DatabaseUpkeep, TheProgressShowsItsShareRightAlignedInFourCharacters) {
    auto form = clerk.ask("autondx", request);
    auto* bar = form.form().findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList shown;
    // Connected before the button is pressed, so that the early small values are caught along with
    // the last one.
    QObject::connect(bar, &QProgressBar::valueChanged, [&] { shown << bar->text(); });
    form.type("getkey1", "bak\\").press("scmdbtn3");
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last(), " 100%");
    EXPECT_TRUE(shown.contains("   5%") || shown.contains("   3%")) << shown.join('|').toStdString();
    // Four characters for the number and one for the percent sign: 5 gives three blanks, the digit
    // and the sign, while 100 gives one blank before it.
    for (const QString& text : shown)
        EXPECT_EQ(text.size(), 5) << text.toStdString();
}

TEST_F(DatabaseUpkeep, AFolderWithoutTablesIsRefusedAndNewEmptiesEverything) {
    // The first field names a folder that exists but is empty, the second one that was never made.
    // Both must give the same message and leave the rows alone.
    QDir(office.folder()).mkpath("data/nothing");
    for (const QString field : {"nothing", "nowhere\\"}) {
        EXPECT_THAT(run(field, "scmdbtn3"), ElementsAre(Says("沒有可回覆的資料表"))) << field.toStdString();
        EXPECT_EQ(rows(), allRows);
        clerk.window("autondx").press("scmdbtn4");
    }
    // A blank field names the data folder itself, and so does one typed without its closing separator.
    EXPECT_THAT(run("", "scmdbtn3"), ElementsAre("資料結構更新完成"));
    EXPECT_EQ(rows(), allRows);
    EXPECT_THAT(run("..\\data", "scmdbtn3"), ElementsAre("資料結構更新完成"));
    EXPECT_EQ(rows(), allRows);
    // Comes last because it leaves no rows for the earlier comparisons to find.
    EXPECT_THAT(run("NEW", "scmdbtn3"), ElementsAre("資料結構更新完成"));
    EXPECT_THAT(rows(), IsEmpty());
    // None of the sources used here was bak, so no database file may have been put directly into
    // it.
    EXPECT_FALSE(QFileInfo::exists(office.folder() + "/bak/ZV.sqlite"));
}

TEST_F(DatabaseUpkeep, TheUpdateIsRefusedWhileAnotherProcessIsInButNotAfterItWasKilled) {
    QProcess other;
    other.setWorkingDirectory(office.folder());
    other.start(builtProgram("nverp_qz"));
    // Waits up to 15 seconds, 300 tries of 50 ms, for the other program to open the store. Without
    // the wait the update could run before there was anyone to refuse it for.
    for (int tries = 0; tries < 300 && office.store().isAlone(); ++tries)
        QThread::msleep(50);
    ASSERT_FALSE(office.store().isAlone());

    EXPECT_THAT(run("BAK\\", "scmdbtn3"), ElementsAre("資料庫:ZV使用中,請離線後,確認無使用者正在使用"));
    // The refusal has to come before any copying, so bak must still be without a database file.
    EXPECT_FALSE(QFileInfo::exists(office.folder() + "/bak/ZV.sqlite"));
    clerk.window("autondx").press("scmdbtn4");

    other.kill();
    // kill() only asks for the end of the process; waiting makes sure it is gone before the update
    // is tried again.
    other.waitForFinished();
    EXPECT_THAT(run("BAK\\", "scmdbtn3"), ElementsAre("資料結構更新完成"));
    EXPECT_EQ(rows(), allRows);
}

TEST_F(DatabaseUpkeep, NeitherRunStartsWhileAnotherWindowHoldsRows) {
    clerk.open("borrow");
    for (const auto& [field, button] : {std::pair{"BAK\\", "scmdbtn3"}, std::pair{"ZAP", "scmdbtn1"}}) {
        EXPECT_THAT(run(field, button), ElementsAre("本系統目前有使用使用中,請使用者離線後,再執行")) << field;
        clerk.window("autondx").press("scmdbtn4");
    }
    EXPECT_EQ(rows(), allRows);
    EXPECT_FALSE(QFileInfo::exists(office.folder() + "/bak/ZV.sqlite"));
    // A command on its own is no rebuild, and runs.
    EXPECT_THAT(run("@update ctm set ctmname = '改' where ctmno = 'M2'", "scmdbtn1"), ElementsAre(Says("完成update")));
}

TEST_F(DatabaseUpkeep, TheMaintenanceWindowsSayWhereTheDatabasesAre) {
    const std::optional<ServerAddress> server = office.store().server();
    // The wording depends on where the store lives: a server shows its database name, files show
    // the data folder with the separators of the platform.
    const QString expected = server ? "資料庫伺服器 本機,資料庫 " + server->database
                                    : "資料檔 " + QDir::toNativeSeparators(office.folder() + "/data");
    for (const auto& [window, close] :
         {std::pair{"autondx", "scmdbtn4"}, std::pair{"pbackup", "exitbtn"}, std::pair{"preduce", "exitbtn"}}) {
        auto form = clerk.open(window);
        EXPECT_EQ(form.text("dbplace"), expected) << window;
        form.press(close);
    }
}

TEST_F(DatabaseUpkeep, InEnglishModeTheMaintenanceWindowSpeaksEnglish) {
    // Set before the window is opened, so the captions are checked as they stand on opening.
    office.settings().set(setting::english, "!");
    auto form = clerk.open("autondx");
    QStringList shown;
    for (const QLabel* label : form.form().findChildren<QLabel*>())
        if (label->isVisible())
            shown << label->text();
    for (const QAbstractButton* button : form.form().findChildren<QAbstractButton*>())
        if (button->isVisible())
            shown << button->text();
    for (const char* caption : {"NOTE", "run the function,need for Exclusive", "Temp path", "Maintain", "Data update"})
        EXPECT_TRUE(shown.contains(caption)) << caption;
    // Covers the main block of Chinese characters. Full-width punctuation lies outside it and
    // would not be noticed.
    const QRegularExpression chinese("[\\x{4E00}-\\x{9FFF}]");
    for (const QString& text : shown)
        EXPECT_FALSE(text.contains(chinese)) << text.toStdString();
}

TEST_F(DatabaseUpkeep, OldDbfTablesRefillTheDatabasesAndTheirPasswordsAreHashed) {
    // The folder must not exist yet, since os.makedirs fails on one that does. The tables are
    // written in code page 950, so the Chinese text read back below also proves the conversion.
    python(R"(
import dbf, os, sys
os.makedirs(sys.argv[1])
os.chdir(sys.argv[1])
ctm = dbf.Table('CTM.DBF', 'CTMNO C(10); CTMNAME C(40); REM M; OLDFIELD C(5)', codepage='cp950').open(dbf.READ_WRITE)
ctm.append(('A001', '林美華', '備註第一行\r\n第二行', 'x'))
ctm.append(('A002', '張三', '', ''))
ctm.close()
users = dbf.Table('usermark.dbf', 'LOGNO C(20); LOGNAME C(20); LOGID C(20)', codepage='cp950').open(dbf.READ_WRITE)
users.append(('amy', '艾美', 'secret'))
users.close()
items = dbf.Table('useritem.dbf', 'LOGNO C(20); FUNNO C(5); LOGID C(20); USRIGHT C(10)', codepage='cp950').open(dbf.READ_WRITE)
items.append(('amy', '01-01', 'secret', '1111111111'))
items.close()
)",
           {QDir(office.folder()).filePath("old")});
    // The folder lacks most tables, so the update asks whether to go on; the answer has to be in
    // place before the button is pressed.
    office.fakes().dialogs.answers = {Answer::Yes};
    // The folder was made as old and is typed as OLD with backslashes, so the lookup must ignore
    // case even where the file system does not.
    EXPECT_THAT(run("..\\OLD\\", "scmdbtn3"), ElementsAre(Says("沒有下列資料表"), "資料結構更新完成"));

    EXPECT_THAT(office.column("ctm", "ctmno"), ElementsAre("A001", "A002"));
    EXPECT_THAT(office.column("ctm", "ctmname"), ElementsAre("林美華", "張三"));
    EXPECT_THAT(office.column("ctm", "rem"), ElementsAre("備註第一行\r\n第二行", ""));
    EXPECT_THAT(office.column("wkmsg", "tradeno"), IsEmpty());
    const QString hash = office.column("usermark", "logid").value(0);
    EXPECT_TRUE(isPasswordHash(hash));
    EXPECT_TRUE(passwordMatches("secret", hash));
    EXPECT_THAT(office.column("useritem", "logid"), ElementsAre(""));
    // Searches the raw bytes of the files, so a typed password left behind in a database file is
    // found even when no row holds it any more. Subfolders are not entered, so the source tables
    // in old do not count.
    for (const QString folder : {"", "/data", "/bak"})
        for (const QFileInfo& file : QDir(office.folder() + folder).entryInfoList(QDir::Files))
            EXPECT_FALSE(os::readFile(file.filePath()).contains("secret")) << file.filePath().toStdString();
}

TEST_F(DatabaseUpkeep, AFolderThatLacksTablesNamesThemAndAsksAndTheOldDataStayInBak) {
    python(R"(
import dbf, os, sys
os.makedirs(sys.argv[1])
os.chdir(sys.argv[1])
ctm = dbf.Table('CTM.DBF', 'CTMNO C(10); CTMNAME C(40)', codepage='cp950').open(dbf.READ_WRITE)
ctm.append(('A001', '林美華'))
ctm.close()
)",
           {QDir(office.folder()).filePath("old")});
    const auto datedCopies = [&] { return QDir(office.folder() + "/bak").entryList({"20250616_1030*"}, QDir::Dirs); };

    // No: nothing changes and nothing is copied.
    const QStringList declined = run("..\\old\\", "scmdbtn3");
    ASSERT_EQ(declined.size(), 1);
    EXPECT_THAT(declined[0].toStdString(), testing::AllOf(testing::HasSubstr("CASH, CASHI"),
                                                          testing::HasSubstr("WKMSG"), testing::HasSubstr("是否繼續")));
    // The comma ties the check to a whole entry of the list, so a longer name that merely starts
    // with CTM does not trip it.
    EXPECT_FALSE(declined[0].contains("CTM,")) << "the folder holds CTM";
    EXPECT_EQ(rows(), allRows);
    EXPECT_THAT(datedCopies(), IsEmpty());
    clerk.window("autondx").press("scmdbtn4");

    office.fakes().dialogs.answers = {Answer::Yes};
    EXPECT_THAT(run("..\\old\\", "scmdbtn3"), ElementsAre(Says("沒有下列資料表"), "資料結構更新完成"));
    EXPECT_THAT(office.column("ctm", "ctmno"), ElementsAre("A001"));
    EXPECT_THAT(office.column("cash", "tradeno"), IsEmpty());
    // The rows that the folder did not hold are kept in a dated copy.
    const QStringList dated = datedCopies();
    ASSERT_EQ(dated.size(), 1);
    Store kept(officeCatalogue(), office.folder() + "/bak/" + dated[0]);
    EXPECT_EQ(kept.selectValue("SELECT count(*) FROM cash").integer(), 1);
    // The copy still has M1 and M2, while the live table now holds just A001 from the folder.
    EXPECT_EQ(kept.selectValue("SELECT count(*) FROM ctm").integer(), 2);
}

TEST_F(DatabaseUpkeep, MaintenanceRunsCommandsEmptiesOnZapAndPacksOtherwise) {
    // The command is recognised in any mix of capitals. The window closes itself, so the next run
    // can open it without a button press.
    EXPECT_THAT(run("@QuIt", "scmdbtn1"), ElementsAre("結束資料維護"));
    EXPECT_THAT(run("@update ctm set ctmname = '改' where ctmno = 'M2'", "scmdbtn1"),
                ElementsAre("完成update ctm set ctmname = '改' where ctmno = 'M2'指令,請繼續<@QUIT結束>"));
    EXPECT_TRUE(clerk.window("autondx").isOpen());
    EXPECT_THAT(office.column("ctm", "ctmname"), ElementsAre("王小明", "改"));
    clerk.window("autondx").press("scmdbtn4");

    // Case decides here: with #ctm in small letters the delete is not carried out and the run is a
    // plain pass, while #CTM below does delete M1. The same goes for zap and ZAP.
    EXPECT_THAT(run("#ctm@delete from ctm", "scmdbtn1"), ElementsAre("資料索引完成"));
    EXPECT_THAT(office.column("ctm", "ctmno"), ElementsAre("M1", "M2"));
    EXPECT_THAT(run("#CTM@delete from ctm where ctmno = 'M1'", "scmdbtn1"), ElementsAre("資料索引完成"));
    EXPECT_THAT(office.column("ctm", "ctmno"), ElementsAre("M2"));
    EXPECT_THAT(run("zap", "scmdbtn1"), ElementsAre("資料索引完成"));
    EXPECT_EQ(office.column("wkmsg", "tradeno"), QStringList{"W1"});
    EXPECT_THAT(run("ZAP", "scmdbtn1"), ElementsAre("資料索引完成"));
    EXPECT_THAT(rows(), IsEmpty());
}

TEST_F(DatabaseUpkeep, AStatementOutsideTheGrammarOfBothStoresIsRefusedNamingWhatIsNotAllowed) {
    for (const QString field :
         {"@delete from ctm where ctmno in (select c.ctmno from ctm c right join ctm d using (ctmno))",
          "#CTM@drop table ctm"}) {
        SCOPED_TRACE(field.toStdString());
        // The messages are joined into one string so that a single substring match covers them
        // all. Either wording is accepted for either field; the trace tells which field failed.
        EXPECT_THAT(run(field, "scmdbtn1").join('\n').toStdString(),
                    testing::AnyOf(testing::HasSubstr("RIGHT JOIN"), testing::HasSubstr("不可以是 DROP")));
        EXPECT_THAT(office.column("ctm", "ctmno"), ElementsAre("M1", "M2"));
    }
}

TEST_F(DatabaseUpkeep, BeforeTheLoginOnlyThePlainPassAndTheBackupUpdateAreOpen) {
    office.settings().turn(setting::passwordChecking, true);
    // run() passes this request on, so every window opened from here on in this test counts as
    // opened before the login.
    request.arguments = {"startup"};
    EXPECT_THAT(run("ZAP", "scmdbtn1"), ElementsAre(Says("登入系統前")));
    clerk.window("autondx").press("scmdbtn4");
    EXPECT_THAT(run("NEW", "scmdbtn3"), ElementsAre(Says("登入系統前")));
    clerk.window("autondx").press("scmdbtn4");
    EXPECT_EQ(rows(), allRows);
    EXPECT_THAT(run("BAK\\", "scmdbtn3"), ElementsAre("資料結構更新完成"));
    EXPECT_EQ(rows(), allRows);
}

} // namespace
} // namespace nv::test
