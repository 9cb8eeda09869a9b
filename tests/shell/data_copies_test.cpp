/*
 * Makes backups and restores of an office's data, through the windows `pbackup` and `preduce` as a
 * clerk would or by calling backUpData and restoreData directly. Most tests follow one pattern:
 * the row OLD goes into the backup, NEW is added afterwards, and the codes found at the end tell
 * which state the data are in. Refused and killed restores must leave the later state whole.
 * Settings travel with the data, and a restart shows which ones were saved. Reading
 * office.messages() also empties it.
 */
#include "platform/os/paths.h"
#include "platform/os/replace_file.h"
#include "shell/rules/data_copies.h"
#include "support/clerk.h"
#include "support/killed_runs.h"
#include "support/processes.h"
#include "support/programs.h"
#include "support/rows.h"
#include "support/systems.h"

#include "core/version.h"

#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::AllOf;
using testing::ElementsAre;

class DataCopies : public testing::Test {
protected:
    // OLD is present before any backup is made, so every backup of the data taken by a test
    // contains it.
    DataCopies() { office.add("ctm", {{"ctmno", "OLD"}}); }

    /// Presses confirm in the window with these folders and answers the question Yes.
    QStringList confirm(const QString& window, const QString& source, const QString& target) {
        // A refused source brings no question, so the first message is dropped only when it is the
        // question. Callers then see just the outcome. After a refusal the window stays open, and
        // they leave it by `exitbtn` before the next try.
        auto form = clerk.open(window);
        form.type("getkey1", source).type("getkey2", target);
        office.answer(Answer::Yes);
        form.press("okbtn");
        QStringList messages = office.messages();
        // The question, which a restore asks only of a sound source.
        if (!messages.isEmpty() && messages.first().contains("請確定其他人員已離開系統"))
            messages.removeFirst();
        return messages;
    }

    /// Presses confirm in the window with these folders, answering each question with the next of `answers`, and gives
    /// every message, the questions among them.
    QStringList press(const QString& window, const QString& source, const QString& target,
                      std::initializer_list<Answer> answers = {}) {
        // The replies are queued before the button is pressed because the questions come up during
        // that press. Unlike `confirm` it keeps the questions, for tests in which their order
        // matters.
        auto form = clerk.open(window);
        form.type("getkey1", source).type("getkey2", target);
        for (const Answer answer : answers)
            office.answer(answer);
        form.press("okbtn");
        return office.messages();
    }

    /// Runs `statement` on the database of customers in `bak`, as another program would.
    void changeBackup(const QString& statement) {
        // The indexes use collations that the program registers itself and Python's SQLite does
        // not know. A statement touching such an index would fail, so each collation named in the
        // schema gets a plain comparison first. Several statements may be given, parted by
        // semicolons.
        test::python("import re, sqlite3, sys\n"
                     "db = sqlite3.connect(sys.argv[1])\n"
                     "schema = db.execute('select sql from sqlite_schema').fetchall()\n"
                     "for name in set(re.findall(r'COLLATE \"?(\\w+)', ' '.join(sql or '' for sql, in schema))):\n"
                     "    db.create_collation(name, lambda a, b: (a > b) - (a < b))\n"
                     "db.executescript(sys.argv[2])\n"
                     "db.commit()",
                     {office.folder() + "/bak/ZV.sqlite", statement});
    }

    QStringList customers() { return office.column("ctm", "ctmno"); }

    Office office;
    Clerk clerk{office};
};

TEST_F(DataCopies, BackupChangeAndRestoreGiveTheOldRowsAndSettings) {
    office.settings().setVariable("_xtitle", "翠嶺商行");
    office.settings().save();
    // A file and a folder that have nothing to do with the databases. The backup writes into a
    // folder in use and must leave both alone.
    office.write("bak/notes.txt", "keep me");
    QDir(office.folder()).mkpath("bak/20250101_101010");

    // Typed without the closing separator and in another case.
    EXPECT_THAT(confirm("pbackup", "data", "BAK"), ElementsAre(Says("資料庫備份完成，請重新進入系統")));
    EXPECT_EQ(office.read("bak/notes.txt"), "keep me");
    EXPECT_TRUE(QFileInfo::exists(office.folder() + "/bak/sysinit.ovl"));
    EXPECT_TRUE(QFileInfo(office.folder() + "/bak/20250101_101010").isDir());

    // Both the rows and the settings move on after the backup, so that the restore has something
    // to undo in each.
    office.add("ctm", {{"ctmno", "NEW"}});
    office.settings().setVariable("_xtitle", "別家");
    office.settings().save();

    // Noted at every message, so the last one kept is that of the report of success, which must
    // not look like a warning.
    Message::Icon lastIcon{};
    office.whileShown([&](const Message& message) { lastIcon = message.icon; });
    EXPECT_THAT(confirm("preduce", "bak\\", "data\\"), ElementsAre(Says("資料庫還原成功，請重新進入系統")));
    EXPECT_EQ(lastIcon, Message::Icon::Information);
    EXPECT_THAT(customers(), ElementsAre("OLD"));
    // The settings belong in the office's folder. The copy that came with the backup must not be
    // left lying among the databases.
    EXPECT_FALSE(QFileInfo::exists(office.folder() + "/data/sysinit.ovl"));
    office.restart();
    EXPECT_EQ(office.settings().variable("_xtitle").text(), "翠嶺商行");
    EXPECT_THAT(customers(), ElementsAre("OLD"));
}

TEST_F(DataCopies, ARestoredSettingsFileKeepsTheOfficeWhereItsDatabasesAre) {
    const std::optional<ServerAddress> server = office.store().server();
    backUpData(office.station(), {"data", "bak"});
    // Made while the office was elsewhere: on files when it is on a server now, and the other way round.
    Settings backup(office.folder() + "/bak");
    backup.setVariable("_xtitle", "翠嶺商行");
    // Whichever way the run is set up, the backup names the other: no server for an office on a
    // server, and some server for an office on files. Taking over that part would send the office
    // away from its data.
    backup.setServer(server ? std::nullopt : std::optional(ServerAddress{.host = "old-server.invalid"}));
    backup.save();
    office.add("ctm", {{"ctmno", "NEW"}});

    EXPECT_THAT(confirm("preduce", "bak", "data"), ElementsAre(Says("還原成功")));
    // The server is that of before, while the title further down comes from the backup: the
    // restored file is merged on this one point.
    EXPECT_EQ(Settings(office.folder()).server(), server);
    office.restart();
    EXPECT_EQ(office.settings().variable("_xtitle").text(), "翠嶺商行");
    EXPECT_THAT(customers(), ElementsAre("OLD"));
}

TEST_F(DataCopies, AQuestionAnsweredNoCopiesNothing) {
    backUpData(office.station(), {"data", "bak"});
    auto form = clerk.open("preduce");
    // The boxes are left as the window fills them and no answer is queued. OLD stands in the
    // backup and in the data alike, so it is the lone question, with no report after it, that
    // shows that nothing was copied.
    form.press("okbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("請確定其他人員已離開系統")));
    EXPECT_THAT(customers(), ElementsAre("OLD"));
}

TEST_F(DataCopies, AnEmptyIdenticalOrDamagedSourceLeavesTheDataAsItWas) {
    QDir(office.folder()).mkpath("empty");
    // 4096 bytes of x have the size of a small database but not its content, so the files have to
    // be opened to be refused; their names and sizes look right.
    office.write("damaged/ZV.sqlite", QString(4096, 'x'));
    office.write("damaged/CR.sqlite", QString(4096, 'x'));
    struct Case {
        QString source, target, message;
    } cases[] = {
        {"", "data", "目錄不可為空白，請輸入"},
        {"bak", "", "目錄不可為空白，請輸入"},
        {"nowhere", "data", "資料庫存放目錄不存在，請先建立"},
        {"bak", "nowhere", "資料庫還原目錄不存在，請先建立"},
        {"data", "DATA\\", "不可相同"},
        {"empty", "data", "沒有完整的資料庫"},
        {"damaged", "data", "沒有完整的資料庫"},
    };
    // Each case gets exactly one message. "data" and "DATA\" count as the same folder, so neither
    // case nor a closing separator hides that source and target are one.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.source.toStdString() + " -> " + each.target.toStdString());
        EXPECT_THAT(confirm("preduce", each.source, each.target), ElementsAre(Says(each.message)));
        EXPECT_THAT(customers(), ElementsAre("OLD"));
        clerk.window("preduce").press("exitbtn");
    }
    // The backup checks its source too. An empty folder must not lead to a file in `bak` that
    // could pass for a backup.
    EXPECT_THAT(confirm("pbackup", "empty", "bak"), ElementsAre(Says("沒有完整的資料庫")));
    EXPECT_FALSE(QFileInfo::exists(office.folder() + "/bak/ZV.sqlite"));
}

TEST_F(DataCopies, ABackupIntoTheDataFolderIsRefusedAndWhatIsSavedAfterItStays) {
    backUpData(office.station(), {"data", "bak"});
    office.add("ctm", {{"ctmno", "NEW"}});
    // The boxes the wrong way round: a copy of `bak` over the databases in use.
    EXPECT_THAT(confirm("pbackup", "bak", "data"), ElementsAre(Says("請改用資料還原處理")));
    // Written after the refusal to show that the office still works on the files that are in the
    // folder. A second office on the same folder sees the row at once, and so does the first after
    // a restart.
    office.add("ctm", {{"ctmno", "LATER"}});
    EXPECT_THAT(Office(office).column("ctm", "ctmno"), ElementsAre("OLD", "NEW", "LATER"));
    office.restart();
    EXPECT_THAT(customers(), ElementsAre("OLD", "NEW", "LATER"));
}

TEST_F(DataCopies, ARestoreIsRefusedWhileAnotherStationOrAnotherWindowWorks) {
    backUpData(office.station(), {"data", "bak"});
    office.add("ctm", {{"ctmno", "NEW"}});
    {
        // A second station on the same data for the length of this block. At the closing brace it
        // is gone and no longer stands in the way.
        Office other(office);
        EXPECT_THAT(confirm("preduce", "bak", "data"), ElementsAre(Says("資料被暫用，請確定其他人都退出系統")));
        EXPECT_THAT(customers(), ElementsAre("OLD", "NEW"));
        clerk.window("preduce").press("exitbtn");
    }
    {
        // This time the hindrance is a window of the same station, and the message differs
        // accordingly.
        auto rentals = clerk.open("borrow");
        EXPECT_THAT(confirm("preduce", "bak", "data"), ElementsAre("本系統目前有使用使用中,請使用者離線後,再執行"));
        EXPECT_THAT(customers(), ElementsAre("OLD", "NEW"));
        clerk.window("preduce").press("exitbtn");
        rentals.press("closebtn");
    }
    // With the other station and the other window gone, the same restore succeeds, so nothing else
    // had held it up.
    EXPECT_THAT(confirm("preduce", "bak", "data"), ElementsAre(Says("還原成功")));
    EXPECT_THAT(customers(), ElementsAre("OLD"));
}

TEST_F(DataCopies, AKillMidwayLeavesTheDataAsItWas) {
    backUpData(office.station(), {"data", "bak"});
    office.add("ctm", {{"ctmno", "NEW"}});
    // The function passed last is called in the middle of the restore and ends the process there.
    // EXPECT_EXIT runs it in a child, so the test itself goes on and can look at what was left.
    EXPECT_EXIT(restoreData(office.station(), {"bak", "data"}, [] { dieAtOnce(); }), diedAtOnce(), "");
    office.restart();
    EXPECT_THAT(customers(), ElementsAre("OLD", "NEW"));

    // The killed backup would have put NEW into `bak`. The restore that follows brings back OLD
    // alone, so the earlier backup is still complete and was not half overwritten.
    EXPECT_EXIT(backUpData(office.station(), {"data", "bak"}, [] { dieAtOnce(); }), diedAtOnce(), "");
    restoreData(office.station(), {"bak", "data"});
    EXPECT_THAT(customers(), ElementsAre("OLD"));
}

TEST_F(DataCopies, ARestoreKeepsWhatItReplacesInADatedFolderAndSaysWhere) {
    backUpData(office.station(), {"data", "bak"});
    office.add("ctm", {{"ctmno", "NEW"}});
    // The clock sets the name of the folder: 16 June 2025 at 10:31:05 becomes 20250616_103105.
    office.setClock({{2025, 6, 16}, {10, 31, 5}});
    auto form = clerk.open("preduce");
    office.answer(Answer::Yes);
    form.press("okbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("還原前的資料庫會先複製到 bak 下以日期時間命名的目錄"),
                                               Says(os::shownPath("bak/20250616_103105"))));
    EXPECT_THAT(customers(), ElementsAre("OLD"));
    // The dated folder can be opened as a store of its own and holds the state just before the
    // restore, NEW included, so the restore can itself be undone.
    Store kept(office.store().catalogue(), office.folder() + "/bak/20250616_103105");
    EXPECT_THAT(columnOf(kept.select("select ctmno from ctm order by rid"), "ctmno"), ElementsAre("OLD", "NEW"));
}

TEST_F(DataCopies, ARestoreTakesTheWeekdayBackupFolder) {
    // As the weekday backup leaves it: the databases in `data`, the settings file beside it in capitals.
    office.settings().setVariable("_xtitle", "翠嶺商行");
    office.settings().save();
    QDir(office.folder()).mkpath("NV_BACK/3/data");
    backUpData(office.station(), {"data", "NV_BACK/3/data"});
    // Moves the settings one level up and into capitals, so the restore has to look beside the
    // folder of the databases and whatever the case of the name.
    QFile::rename(office.folder() + "/NV_BACK/3/data/sysinit.ovl", office.folder() + "/NV_BACK/3/SYSINIT.OVL");
    office.write("NV_BACK/3/prg/scr_ctm.js", "");
    office.add("ctm", {{"ctmno", "NEW"}});
    office.settings().setVariable("_xtitle", "別家");
    office.settings().save();

    // The folder typed is the weekday's, not the `data` inside it, and it also holds a `prg`
    // folder that the restore has to pass over.
    EXPECT_THAT(confirm("preduce", "NV_BACK\\3\\", "data"), ElementsAre(Says("資料庫還原成功，請重新進入系統")));
    EXPECT_THAT(customers(), ElementsAre("OLD"));
    EXPECT_THAT(QDir(office.folder() + "/data").entryList({"*.ovl", "*.OVL"}), ElementsAre());
    office.restart();
    EXPECT_EQ(office.settings().variable("_xtitle").text(), "翠嶺商行");
}

// The script drops the views and the indexes on the short name before the column, since SQLite
// does not drop a column that these still use. The restore then has to fit rows without that
// column into the present table.
TEST_F(DataCopies, ARestoreOfAnOlderStructureOpensItsFormsAndKeepsItsRows) {
    backUpData(office.station(), {"data", "bak"});
    // A customer table of a version before the short name, without the tags and views that read it.
    test::python("import re, sqlite3, sys\n"
                 "db = sqlite3.connect(sys.argv[1])\n"
                 "schema = db.execute('select type, name, sql from sqlite_schema').fetchall()\n"
                 "for name in set(re.findall(r'COLLATE \"?(\\w+)', ' '.join(sql or '' for _, _, sql in schema))):\n"
                 "    db.create_collation(name, lambda a, b: (a > b) - (a < b))\n"
                 "for kind, name, sql in schema:\n"
                 "    if kind == 'view' or (kind == 'index' and 'shortname' in (sql or '')):\n"
                 "        db.execute('drop %s \"%s\"' % (kind, name))\n"
                 "db.execute('alter table ctm drop column shortname')\n"
                 "db.commit()",
                 {office.folder() + "/bak/ZV.sqlite"});
    office.add("ctm", {{"ctmno", "NEW"}});

    EXPECT_THAT(confirm("preduce", "bak", "data"), ElementsAre(Says("資料庫還原成功，請重新進入系統")));
    office.restart();
    EXPECT_THAT(customers(), ElementsAre("OLD"));
    // The field that the backup lacks exists again and is blank for the restored row.
    EXPECT_THAT(office.column("ctm", "shortname"), ElementsAre(""));
    auto form = clerk.open("ctm");
    EXPECT_THAT(office.messages(), ElementsAre());
    EXPECT_EQ(form.text("ctmno"), "OLD");
}

TEST_F(DataCopies, ARestoreFromACutShortSettingsFileChangesNothingAndSaysWhy) {
    office.settings().setVariable("_xtitle", "翠嶺商行");
    office.settings().save();
    backUpData(office.station(), {"data", "bak"});
    const QByteArray settings = os::readFile(office.folder() + "/bak/sysinit.ovl");
    // The first half of the file, as a broken copy would leave it. The databases beside it are
    // sound, so only the settings can be the reason for the refusal.
    os::replaceFile(office.folder() + "/bak/sysinit.ovl", settings.first(settings.size() / 2));
    office.add("ctm", {{"ctmno", "NEW"}});

    EXPECT_THAT(confirm("preduce", "bak", "data"), ElementsAre(Says("bak 內的系統參數檔無法讀取，未作任何變更")));
    EXPECT_THAT(customers(), ElementsAre("OLD", "NEW"));
    // No dated folder was made: the settings are read before the present data are set aside, so a
    // refusal leaves no trace in `bak`.
    EXPECT_THAT(QDir(office.folder() + "/bak").entryList(QDir::Dirs | QDir::NoDotAndDotDot), ElementsAre());
    office.restart();
    EXPECT_EQ(office.settings().variable("_xtitle").text(), "翠嶺商行");
    EXPECT_THAT(customers(), ElementsAre("OLD", "NEW"));
}

TEST_F(DataCopies, BrowseFillsTheBoxOrEmptiesItWhenCancelled) {
    auto form = clerk.open("pbackup");
    // One choice is queued for two presses. The first fills its box, and the second finds none,
    // which counts as cancelled and empties the box.
    office.willChoose(office.folder() + "/elsewhere");
    form.press("getkey2browse");
    EXPECT_TRUE(form.text("getkey2").contains("elsewhere"));
    form.press("getkey1browse");
    EXPECT_EQ(form.text("getkey1"), "");
    // The backup asks its question before it looks at the boxes, so the Yes is needed to reach the
    // complaint about the blank folder.
    office.answer(Answer::Yes);
    form.press("okbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("其他人員"), Says("目錄不可為空白，請輸入")));
}

TEST_F(DataCopies, AMissingOrUnusableSourceIsSaidBeforeAnyQuestionAndTheBackupIsOnlyRead) {
    office.write("damaged/ZV.sqlite", QString(4096, 'x'));
    office.write("damaged/CR.sqlite", QString(4096, 'x'));
    for (const auto& [source, message] :
         {std::pair{"nowhere", "資料庫存放目錄不存在，請先建立"}, std::pair{"damaged", "沒有完整的資料庫"}}) {
        // Two answers are ready, yet only the refusal appears: nobody is asked to send the others
        // away for a restore that cannot take place.
        EXPECT_THAT(press("preduce", source, "data", {Answer::Yes, Answer::Yes}), ElementsAre(Says(message))) << source;
        clerk.window("preduce").press("exitbtn");
    }

    backUpData(office.station(), {"data", "bak"});
    const auto before =
        QDir(office.folder() + "/bak").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_THAT(press("preduce", "bak", "data", {Answer::Yes}), ElementsAre(Says("其他人員"), Says("還原成功")));
    // Only files are compared, as the restore adds its dated folder to `bak`. A journal or lock
    // file made by opening the backup for writing would show up here.
    EXPECT_EQ(QDir(office.folder() + "/bak").entryList(QDir::Files | QDir::Hidden), QStringList(before));
    EXPECT_FALSE(QFile::exists(office.folder() + "/bak/stations.lock"));
}

TEST_F(DataCopies, TheSettingsOfAnotherProgramAreRefusedBeforeAnythingChanges) {
    backUpData(office.station(), {"data", "bak"});
    Settings backup(office.folder() + "/bak");
    // The identifier starts after the first two characters, so the message names OTHER_PROGRAM
    // without the 01.
    backup.setVariable("_xprogram", "01OTHER_PROGRAM");
    backup.save();
    office.add("ctm", {{"ctmno", "NEW"}});

    EXPECT_THAT(press("preduce", "bak", "data", {Answer::Yes}),
                ElementsAre(Says("系統參數檔屬於另一個程式(OTHER_PROGRAM)，還原後將無法進入系統，未作任何變更")));
    EXPECT_THAT(customers(), ElementsAre("OLD", "NEW"));
    office.restart();
    // The office's own identifier is compared in the same way, without its first two characters.
    EXPECT_EQ(office.settings().variable("_xprogram").text().mid(2), programIdentifier);
    EXPECT_THAT(customers(), ElementsAre("OLD", "NEW"));
}

TEST_F(DataCopies, AValueThatTheStoreWouldNotKeepWholeRefusesTheWholeRestoreNamingIt) {
    // The second customer gets rid 2, the row that each fault below spoils and each message names.
    office.add("ctm", {{"ctmno", "SECOND"}});
    backUpData(office.station(), {"data", "bak"});
    office.add("ctm", {{"ctmno", "NEW"}});
    // One fault for each kind of check: a code beyond ten characters, a text in a number, a number
    // of four digits in a field of three, a NUL within a text, and a date in month 13. Each would
    // otherwise be cut, changed or lost.
    const std::pair<QString, QString> faults[] = {
        {"update ctm set ctmno = 'C0000000000001' where rid = 2",
         "CTM 的第 2 筆資料無法轉入: 欄位 ctmno 的內容「C0000000000001」超過 10 個字元"},
        {"update ctm set age = 'abc' where rid = 2", "CTM 的第 2 筆資料無法轉入: 欄位 age 的內容「abc」不是數值"},
        {"update ctm set age = 1234 where rid = 2", "CTM 的第 2 筆資料無法轉入: 數值 1234 超出欄位 age 可存放的位數"},
        {"update ctm set ctmname = 'A' || char(0) || 'B' where rid = 2",
         "CTM 的第 2 筆資料無法轉入: 欄位 ctmname 中有"},
        {"update ctm set datadate = '2025-13-45' where rid = 2",
         "CTM 的第 2 筆資料無法轉入: 欄位 datadate 的內容「2025-13-45」不是日期"},
    };
    const QByteArray sound = os::readFile(office.folder() + "/bak/ZV.sqlite");
    for (const auto& [statement, message] : faults) {
        SCOPED_TRACE(statement.toStdString());
        // Puts the sound database back before each fault, so that the faults do not add up and a
        // message can come only from the present one.
        os::replaceFile(office.folder() + "/bak/ZV.sqlite", sound);
        changeBackup(statement);
        EXPECT_THAT(press("preduce", "bak", "data", {Answer::Yes}),
                    ElementsAre(Says("其他人員"), AllOf(Says("未作任何變更"), Says(message))));
        clerk.window("preduce").press("exitbtn");
        EXPECT_THAT(customers(), ElementsAre("OLD", "SECOND", "NEW"));
        // The values are checked before the present data are copied aside, so a refusal leaves no
        // dated folder behind.
        EXPECT_THAT(QDir(office.folder() + "/bak").entryList(QDir::Dirs | QDir::NoDotAndDotDot), ElementsAre());
    }
    office.restart();
    EXPECT_THAT(customers(), ElementsAre("OLD", "SECOND", "NEW"));
}

TEST_F(DataCopies, AMissingTableAndAnUnknownFieldAreAskedAboutAndNoChangesNothing) {
    office.add("ctmitem", {{"ctmno", "OLD"}, {"line_no", 1}, {"idnameno", "VIP"}});
    backUpData(office.station(), {"data", "bak"});
    // Two differences at once: a table of the catalogue that the backup lacks, and a field that
    // the catalogue does not know. One question has to name both.
    changeBackup("drop table ctmitem; alter table ctm add column newfield text; update ctm set newfield = 'x'");
    office.add("ctm", {{"ctmno", "NEW"}});

    EXPECT_THAT(press("preduce", "bak", "data", {Answer::Yes, Answer::No}),
                ElementsAre(Says("其他人員"), AllOf(Says("沒有下列資料表"), Says("CTMITEM"), Says("CTM.NEWFIELD"),
                                                    Says("是否繼續還原?"))));
    EXPECT_THAT(customers(), ElementsAre("OLD", "NEW"));
    EXPECT_THAT(office.column("ctmitem", "idnameno"), ElementsAre("VIP"));
    clerk.window("preduce").press("exitbtn");

    // With the second Yes the missing table ends up empty, since its old rows do not belong to the
    // restored state, and the unknown field is left out.
    EXPECT_THAT(press("preduce", "bak", "data", {Answer::Yes, Answer::Yes}),
                ElementsAre(Says("其他人員"), Says("CTMITEM"), Says("還原成功")));
    EXPECT_THAT(customers(), ElementsAre("OLD"));
    EXPECT_THAT(office.column("ctmitem", "idnameno"), ElementsAre());
}

TEST_F(DataCopies, ARestoreKilledAtAnyMomentLeavesTheOfficeWhollyBeforeOrWhollyAfter) {
    NV_LINUX_ONLY("a child that a death test starts on Windows runs the test again, in a temporary folder of its own");
    // An office of its own, which no station of this process holds while a child process restores it.
    const QTemporaryDir place;
    // Held by pointer so that the station can be let go before each child starts: a restore is
    // refused while another station is on the same data.
    auto station = std::make_unique<Office>(place.path());
    const std::shared_ptr<ServerDatabase> database = station->leaveServer();
    station->add("ctm", {{"ctmno", "OLD"}});
    station->settings().setVariable("_xtitle", "翠嶺商行");
    station->settings().save();
    backUpData(station->station(), {"data", "bak"});
    // Brings the office from the state of the backup to the later one, in rows and settings alike.
    // It may run only while NEW is absent, or the row would be there twice.
    const auto makeBefore = [&] {
        station->add("ctm", {{"ctmno", "NEW"}});
        station->settings().setVariable("_xtitle", "別家");
        station->settings().save();
    };
    makeBefore();
    const auto restoreIn = [&](Office& office) { restoreData(office.station(), {"bak", "data"}); };

    // How long a whole restore takes in a child process, to spread the kills over it and a little beyond.
    station.reset();
    const qint64 lasting = millisecondsInAChild(place.path(), database, restoreIn);
    station = std::make_unique<Office>(place.path(), database);
    // The timed restore ran to its end and took the data back to the backup, so the later state
    // has to be made again.
    makeBefore();

    constexpr int kills = 16;
    int before = 0;
    int after = 0;
    for (int kill = 0; kill < kills; ++kill) {
        // The last is killed only once it has finished: a busy machine may draw a restore out past every delay.
        const bool killedMidway = kill < kills - 1;
        // Spreads the delays evenly. If a restore lasts 140 ms, they go 0, 10, 20 up to 140 ms for
        // kills 0 to 14. Kill 15 waits for the end, so its delay of 150 ms appears only in the
        // trace.
        const auto delay = std::chrono::microseconds(lasting * 1000 * kill / (kills - 2));
        // Let go in a statement of its own: in the assignment below, the child would run before
        // the old station was released.
        station.reset();
        station = startAfterAKilledChild(place.path(), database, restoreIn,
                                         killedMidway ? std::optional(delay) : std::nullopt);
        const QStringList found = station->column("ctm", "ctmno");
        const QString title = station->settings().variable("_xtitle").text();
        SCOPED_TRACE(
            QString("killed after %1 us: %2, %3").arg(delay.count()).arg(found.join(','), title).toStdString());
        // Rows and title have to agree on one state. NEW together with the backup's title, or OLD
        // alone with the later title, would be a restore done by halves.
        if (found == QStringList{"OLD", "NEW"}) {
            EXPECT_EQ(title, "別家");
            ++before;
        } else {
            EXPECT_THAT(found, ElementsAre("OLD"));
            EXPECT_EQ(title, "翠嶺商行");
            ++after;
            // Needed only after a completed restore. After a kill that came too early the later
            // state is still there and serves the next round.
            makeBefore();
        }
        // By now the office has been started again, so whatever the killed restore left has been
        // finished or undone and cleared away.
        EXPECT_FALSE(QDir(place.path() + "/data/~restore").exists());
        EXPECT_FALSE(QFile::exists(place.path() + "/data/restore.journal"));
    }
    // Both outcomes have to occur, or the kills would all have fallen on one side of the change.
    // The last round, which is not cut short, provides the finished one.
    EXPECT_GT(before, 0);
    EXPECT_GT(after, 0);
}

} // namespace
} // namespace nv::test
