/*
 * Drives a Station through its message boxes, its start on damaged or network-mounted databases,
 * its temporary names and its change log. test::Office supplies a folder and a station on it, with
 * fakes that record boxes and wait windows and hold the clock. An Office built from another one
 * works on the same folder, which is how two stations at once are had. The start tests look at the
 * error and at the files left behind. The change log tests write rows with insertlog and read them
 * back through the station or from the archives in upd.
 */
#include "core/change_log.h"
#include "platform/os/replace_file.h"
#include "platform/os/workstation.h"
#include "platform/values/big5.h"
#include "support/office.h"
#include "support/programs.h"
#include "support/systems.h"
#include "support/test_server.h"

#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace nv {
namespace {

using testing::ElementsAre;

// S, Y, X and W open a box, C and D a wait window, and a text that is empty or has no such letter
// shows nothing. S gives Ok although Yes was set as the answer beforehand, and X gives Cancel.
TEST(Messages, TheFirstLetterChoosesTheWindow) {
    test::Office office;
    Station& station = office.station();
    office.answer(Answer::Yes);
    // The letter may be small. ASCII blanks at both ends go and \r becomes a line feed, while the
    // full-width blanks of the next text stay.
    EXPECT_EQ(station.msgbox("s 無此資料\r請重試 "), Answer::Ok);
    station.msgbox("S　請輸入路徑　");
    EXPECT_TRUE(station.confirms("Y是否繼續"));
    EXPECT_EQ(station.msgbox("X日期未輸入"), Answer::Cancel);
    for (const char* noBox : {"", "無此資料", "C整理中", "D請按鍵"})
        EXPECT_EQ(station.msgbox(noBox), Answer::None);
    office.settings().turn(setting::english, true);
    station.msgbox("WStop");

    QStringList titles;
    for (const Message& message : office.fakes().dialogs.shown)
        titles << message.title;
    EXPECT_THAT(titles, ElementsAre("訊息視窗", "訊息視窗", "選擇視窗", "警示視窗", "Message window"));
    EXPECT_THAT(office.messages(), ElementsAre("無此資料\n請重試", "　請輸入路徑　", "是否繼續", "日期未輸入", "Stop"))
        << "only the ASCII blank is a blank";
    EXPECT_THAT(office.waitWindows(), ElementsAre("整理中", "請按鍵"));
}

TEST(Start, ADamagedDatabaseIsReportedAndNotRebuilt) {
    if (test::onServer())
        GTEST_SKIP() << "A server's databases are no files in the folder.";
    test::Office office;
    // Plain ASCII, so the number of bytes written equals the length of the string.
    const QString garbage(5000, 'x');
    // Written in place: Windows replaces no file that is open.
    QFile damaged(office.folder() + "/data/CR.sqlite");
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(damaged.write(garbage.toUtf8()), garbage.size());
    damaged.close();
    // A second office on the same folder has to open the damaged file. It must throw and leave the
    // 5000 characters as they are, since a rebuild would destroy whatever could still be
    // recovered.
    EXPECT_THROW(test::Office second(office), Error);
    EXPECT_EQ(office.read("data/CR.sqlite"), garbage);
}

// Gives the station a made-up mount table through ports.mountTable, so that one temporary folder
// can pass for a share or for a local disk. The folders are listed after the failed starts because
// a refusal has to come before the first write.
TEST(Start, DatabasesOnANetworkShareAreRefusedAndNothingIsMadeThere) {
    NV_LINUX_ONLY("the share is told by Linux's mount table");
    const QTemporaryDir temporary;
    // The kernel's table names resolved paths, so the mount point is written without symbolic
    // links.
    const QString share = QFileInfo(temporary.path()).canonicalFilePath() + "/share";
    QDir().mkpath(share + "/moved/data");
    QDir().mkpath(share + "/new");
    const QByteArray stored = "the databases of an office that was copied to the share";
    os::replaceFile(share + "/moved/data/ZV.sqlite", stored);
    const QString table = temporary.filePath("mountinfo");
    const auto mountedAs = [&](const QString& kind, const QString& options) {
        // The root line covers the share's path too, so the longer mount point has to win. The
        // kind stands after the dash and the options fill the last field.
        os::replaceFile(table, QString("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                       "30 22 0:40 / %1 rw,relatime - %2 //nas/office %3\n")
                                   .arg(share, kind, options)
                                   .toUtf8());
    };
    test::FakePorts fakes;
    Ports ports = fakes.ports();
    ports.mountTable = table;

    mountedAs("cifs", "rw,vers=3.0");
    for (const char* office : {"/moved", "/new"})
        EXPECT_THAT([&] { Station(share + office, ports); },
                    testing::ThrowsMessage<Error>(testing::AllOf(testing::HasSubstr("網路共用磁碟(cifs)"),
                                                                 testing::HasSubstr("請改用資料庫伺服器"))));
    EXPECT_EQ(os::readFile(share + "/moved/data/ZV.sqlite"), stored);
    // No journal, no lock file and no second database may appear beside the stored one.
    EXPECT_THAT(QDir(share + "/moved/data").entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                ElementsAre("ZV.sqlite"));
    EXPECT_THAT(QDir(share + "/new").entryList(QDir::NoDotAndDotDot | QDir::AllEntries), testing::IsEmpty());

    // A kind the station does not know, such as newfs, is refused like a known network one, and
    // the error names it.
    for (const char* kind : {"fuse.smbnetfs", "newfs"}) {
        mountedAs(kind, "rw");
        EXPECT_THAT([&] { Station(share + "/new", ports); },
                    testing::ThrowsMessage<Error>(testing::HasSubstr("網路共用磁碟(" + std::string(kind) + ")")));
    }
    EXPECT_THAT(QDir(share + "/new").entryList(QDir::NoDotAndDotDot | QDir::AllEntries), testing::IsEmpty());
    // The kind alone does not decide: ext4 is accepted further down with plain rw, but refused
    // here for its nobrl option.
    mountedAs("ext4", "rw,nobrl");
    EXPECT_THROW(Station(share + "/new", ports), Error);

    // The machine's own settings may name an unusual local kind.
    ports.machineSettings = temporary.filePath("norvane.ini");
    // The list is split at commas and the blank before newfs is dropped, so the kind refused above
    // now starts.
    os::replaceFile(ports.machineSettings, "[databases]\nlocalFileSystems=lustre, newfs\n");
    mountedAs("newfs", "rw");
    EXPECT_NO_THROW(Station(share + "/new", ports));
    mountedAs("ext4", "rw");
    const Station local(share + "/new", ports);
    EXPECT_TRUE(QFileInfo::exists(share + "/new/data/ZV.sqlite"));
}

TEST(TemporaryNames, DifferBetweenStationsAtTheSameMoment) {
    test::Office one;
    test::Office other(one);
    QSet<QString> names;
    // Both stations draw names in turn from the same folder, so 100 rounds must give 200 different
    // names.
    for (int count = 0; count < 100; ++count)
        names << one.station().temporaryName() << other.station().temporaryName();
    EXPECT_EQ(names.size(), 200);
    // temporaryPath leaves the bare name in _xalias, where a program can pick it up.
    const QString path = one.station().temporaryPath();
    EXPECT_EQ(path, one.folder() + "/temp/" + one.station().variable("_xalias")->text());
}

struct ChangeLog : testing::Test {
    test::Office office;

    // Saves the setting before the restart, so that the log is still on for the station that
    // follows. References to the earlier station must not be used after this call.
    void switchOn() {
        office.settings().turn(setting::changeLog, true);
        office.settings().save();
        office.restart();
    }
    QStringList archives() { return QDir(office.folder() + "/upd").entryList(QDir::Files); }
};

TEST_F(ChangeLog, RecordsWhoDidWhatOnlyWhileItIsOn) {
    insertlog(office.station(), {"before"});
    EXPECT_FALSE(QFile::exists(office.folder() + "/sysnvlog.sqlite"));
    switchOn();
    office.station().login().user = "amy";
    // The clock passes midnight after the station has started. The row's date becomes the 17th,
    // while the last field keeps 20250616.
    office.fakes().clock.time = QDateTime({2025, 6, 17}, {0, 5, 9});
    insertlog(office.station(), {"客戶基本資料建立與維護作業", "M00001", " AbortBtn", "ok", "abc", "備註"});
    // Switching off works at once, without a restart: the next entry is not recorded.
    office.settings().turn(setting::changeLog, false);
    insertlog(office.station(), {"after"});

    const Cursor rows = changeLogRows(office.station());
    ASSERT_EQ(rows.count(), 1);
    QStringList fields;
    for (const Field& field : rows.columns())
        fields << rows.at(0).text(field.name);
    const QString run = office.station().variable("_xsysrunid")->text();
    // The caption is cut to 20 Big5 bytes, which is ten Chinese characters, and AbortBtn is
    // recorded as 放棄 despite its leading blank. The run's id loses its last two characters in the
    // final field.
    EXPECT_THAT(fields, ElementsAre("2025-06-17", "客戶基本資料建立與維", "M00001", "00:05:09", "放棄",
                                    big5::cut(os::machineName(), 20), big5::cut(os::userName(), 20), "amy", "ok",
                                    "備註", "20250616/abc" + run.chopped(2)));
}

TEST_F(ChangeLog, OneOfAnOlderLayoutIsMovedAside) {
    if (test::onServer())
        GTEST_SKIP() << "A file of an older layout; a server's log has only the present one.";
    // The old log has a single column, so a present-day row would not fit into it. It must exist
    // before switchOn restarts the station.
    test::python("import sqlite3, sys; d = sqlite3.connect(sys.argv[1]); d.execute('CREATE TABLE sysnvlog(sysname)');"
                 "d.execute(\"INSERT INTO sysnvlog VALUES('old row')\"); d.commit()",
                 {office.folder() + "/sysnvlog.sqlite"});
    switchOn();
    insertlog(office.station(), {"new"});
    office.restart();
    EXPECT_EQ(changeLogCount(office.station()), 1);
    ASSERT_THAT(archives(), ElementsAre("sysnvlog20250616_10.sqlite"));
    // SQLite stores text uncompressed, so the old row can be found in the raw file.
    EXPECT_TRUE(office.read("upd/" + archives().first()).contains("old row"));
}

TEST_F(ChangeLog, IsMadeAnewOnceItsRowsAreInAFileInUpd) {
    switchOn();
    insertlog(office.station(), {"old row"});
    // Moves the filled log to upd and leaves an empty one, so the row written next is at index 0.
    Crtnvlog(office.station());
    EXPECT_EQ(changeLogCount(office.station()), 0);
    ASSERT_THAT(archives(), ElementsAre("sysnvlog20250616_10.sqlite"));
    EXPECT_TRUE(office.read("upd/" + archives().first()).contains("old row"));
    insertlog(office.station(), {"new row"});
    EXPECT_EQ(changeLogRows(office.station()).at(0).text("sysname"), "new row");
}

TEST_F(ChangeLog, IsEmptiedOnlyIntoANewArchive) {
    switchOn();
    // The comma, the quotes and the line break must survive the CSV, which Python's own reader
    // checks below.
    insertlog(office.station(), {.caption = "甲,\"乙\"", .remark = "一\n二"});
    const QString first = archiveChangeLog(office.station()).value();
    EXPECT_EQ(changeLogCount(office.station()), 0);
    insertlog(office.station(), {"second"});
    // The clock has not moved, so the first archive's name is taken. The second gets _2 instead of
    // overwriting it.
    archiveChangeLog(office.station());
    EXPECT_THAT(archives(), ElementsAre("nvlog20250616_10.csv", "nvlog20250616_10_2.csv"));
    EXPECT_EQ(test::python("import csv, sys\n"
                           "for r in csv.DictReader(open(sys.argv[1], encoding='utf-8-sig', newline='')):"
                           " print(r['datadate'], r['sysname'], r['rem'])",
                           {first}),
              "2025-06-16 甲,\"乙\" 一\n二\n");

    insertlog(office.station(), {"kept"});
    // With a plain file where the folder should be, no archive can be written. The log must then
    // keep its row, since emptying it first would lose the entry.
    QDir(office.folder() + "/upd").removeRecursively();
    office.write("upd", "not a folder");
    EXPECT_THROW(archiveChangeLog(office.station()), Error);
    EXPECT_EQ(changeLogCount(office.station()), 1);
}

} // namespace
} // namespace nv
