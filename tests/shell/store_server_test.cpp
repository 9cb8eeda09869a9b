/*
 * Moves the data of one working folder from database files onto a server and back, and checks what
 * a station finds afterwards. Each stage has its own block with its own Station, because a move is
 * refused while another station has the folder open, and because a new Station must learn from the
 * folder alone where the data is. Rows, change log and ordering tables are followed through the
 * moves. The refused and failed moves must leave the data where it was. Tests that cannot do
 * without a server skip themselves.
 */
#include "core/change_log.h"
#include "core/station.h"
#include "platform/os/replace_file.h"
#include "platform/store/database_file.h"
#include "schema/schema.h"
#include "shell/rules/store_server.h"
#include "support/office.h"
#include "support/systems.h"
#include "touchpanel/data/ordering_tables.h"

#include <QTemporaryDir>

namespace nv::test {
namespace {

// Sorted by rid, not by code, so the lists compared also show that a move keeps the order of
// entry.
QStringList codesIn(Station& station) {
    QStringList codes;
    for (const Row& row : station.store().select("SELECT ctmno FROM ctm ORDER BY rid"))
        codes << row.text("ctmno");
    return codes;
}

// Five rows are entered at five points: two before the move, then one after each change of place
// or station. The final list shows that none was lost or doubled.
TEST(StoreServer, AnOfficeMovesOntoAServerAndBackWithEveryRowAndTheStationGoesOnWhereItMoved) {
    if (!onServer())
        GTEST_SKIP() << "It needs a server.";
    QTemporaryDir folder;
    FakePorts fakes;
    const auto server = serverDatabaseFor(folder.path() + "/server");
    {
        // Started without the test office, whose settings would name the server already.
        Station files(folder.path(), fakes.ports());
        ASSERT_FALSE(files.store().server());
        for (const char* code : {"M00001", "M00002"})
            files.store().insert("ctm", files.store().newRow("ctm").set("ctmno", code));
        moveToServer(files, server->address());
        // The same station object already works on the server by now, so a second move is refused.
        EXPECT_THROW(moveToServer(files, server->address()), Refusal);
        // What the station does after the move lands where every station now finds the data.
        files.store().insert("ctm", files.store().newRow("ctm").set("ctmno", "M00003"));
    }
    {
        Station served(folder.path(), fakes.ports());
        // No address is passed to this station: it has to find the server through the folder it
        // was given.
        ASSERT_EQ(served.store().server(), server->address());
        EXPECT_EQ(codesIn(served), (QStringList{"M00001", "M00002", "M00003"}));
        served.store().insert("ctm", served.store().newRow("ctm").set("ctmno", "M00004"));
        // The station goes on with the same object after the move, so M00005 must land in the
        // files and not on the server.
        moveToFiles(served);
        served.store().insert("ctm", served.store().newRow("ctm").set("ctmno", "M00005"));
    }
    Station files(folder.path(), fakes.ports());
    EXPECT_FALSE(files.store().server());
    EXPECT_EQ(codesIn(files), (QStringList{"M00001", "M00002", "M00003", "M00004", "M00005"}));
    // The server keeps its copy, so a second move onto it is refused.
    QString refusal;
    // Caught by hand to look at the message alone, whatever kind of Error it is. Were nothing
    // thrown, the text check below would fail.
    try {
        moveToServer(files, server->address());
    } catch (const Error& error) {
        refusal = error.message();
    }
    EXPECT_THAT(refusal.toStdString(), testing::HasSubstr("已有"));
}

/// The settings and the rows of the working folder, as the next station to start there finds them.
struct Found {
    // Holds no value when the data is in files.
    std::optional<ServerAddress> server;
    QStringList codes;
};

// Opens a station just for this call and closes it on return, so it does not stand in the way of a
// move that follows. Callers end their own station's block first.
Found foundIn(const QString& folder, FakePorts& fakes) {
    Station next(folder, fakes.ports());
    return {next.store().server(), codesIn(next)};
}

QStringList loggedKeys(Station& station) {
    QStringList keys;
    for (const Row& row : changeLogRows(station))
        keys << row.text("tradeno");
    return keys;
}

// One entry is logged before the first move and one after each move, by the station that moved.
// The keys must come back complete and in order.
TEST(StoreServer, TheChangeLogMovesWithTheData) {
    if (!onServer())
        GTEST_SKIP() << "It needs a server.";
    QTemporaryDir folder;
    FakePorts fakes;
    const auto server = serverDatabaseFor(folder.path() + "/server");
    {
        Station files(folder.path(), fakes.ports());
        files.settings().turn(setting::changeLog, true);
        files.settings().save();
        // The log has to exist before the first insertlog().
        Crtnvlog(files);
        insertlog(files, {.caption = "會員資料", .key = "M00001"});
        moveToServer(files, server->address());
        insertlog(files, {.caption = "會員資料", .key = "M00002"});
    }
    {
        Station served(folder.path(), fakes.ports());
        EXPECT_EQ(loggedKeys(served), (QStringList{"M00001", "M00002"}));
        moveToFiles(served);
        insertlog(served, {.caption = "會員資料", .key = "M00003"});
    }
    Station files(folder.path(), fakes.ports());
    EXPECT_EQ(loggedKeys(files), (QStringList{"M00001", "M00002", "M00003"}));
}

TEST(StoreServer, TheOrderingPanelsOwnTablesMoveWithTheData) {
    if (!onServer())
        GTEST_SKIP() << "It needs a server.";
    QTemporaryDir folder;
    FakePorts fakes;
    const auto server = serverDatabaseFor(folder.path() + "/server");
    // Opens the ordering tables where the station has its data at this moment. A store opened
    // before a move does not follow it, so the tests call this again afterwards.
    const auto tables = [](Station& station) {
        return touch::openOrderingStore(station.store().folder(), station.store().server());
    };
    const auto seats = [](Store& ordering) {
        return ordering.selectValue("SELECT imaxno FROM tsarea WHERE areano = ?", {"1F"}).integer();
    };
    {
        Station files(folder.path(), fakes.ports());
        tables(files)->insert("tsarea", tables(files)->newRow("tsarea").set("areano", "1F").set("imaxno", 3));
        moveToServer(files, server->address());
        const auto ordering = tables(files);
        EXPECT_EQ(seats(*ordering), 3);
        // Changed only on the server. Finding 4 at the end, not 3, proves that the move back
        // brought the server's rows and did not just uncover the old files.
        ordering->execute("UPDATE tsarea SET imaxno = 4");
    }
    {
        Station served(folder.path(), fakes.ports());
        moveToFiles(served);
    }
    Station files(folder.path(), fakes.ports());
    ASSERT_FALSE(files.store().server());
    EXPECT_EQ(seats(*tables(files)), 4);
}

// The first part runs without a server too; the rest needs one. After each block foundIn() looks
// at the folder as the next station would.
TEST(StoreServer, AMoveRefusedOrFailedLeavesTheDataWhereItWas) {
    QTemporaryDir folder;
    FakePorts fakes;
    const auto server = serverDatabaseFor(folder.path() + "/server");
    {
        Station files(folder.path(), fakes.ports());
        files.store().insert("ctm", files.store().newRow("ctm").set("ctmno", "M00001"));
        // Never used by name: that it is open on the same folder is what makes the move fail. It
        // closes with the block.
        const Station other(folder.path(), fakes.ports());
        // Without a server a made-up address does, because the refusal for a folder in use must
        // come before the server is needed.
        EXPECT_THAT([&] { moveToServer(files, server ? server->address() : ServerAddress{.host = "127.0.0.1"}); },
                    testing::ThrowsMessage<StoreError>(testing::HasSubstr("其他工作站正在使用")));
        // A server that does not answer.
        EXPECT_THROW(moveToServer(files, {.host = "127.0.0.1", .port = "1", .database = "office"}), StoreError);
        EXPECT_FALSE(files.store().server());
    }
    Found found = foundIn(folder.path(), fakes);
    EXPECT_FALSE(found.server);
    EXPECT_EQ(found.codes, QStringList{"M00001"});
    if (!server)
        return;

    {
        Station files(folder.path(), fakes.ports());
        // A settings file that cannot be written: the copy on the server is taken back, and memory names no server.
        files.settings().save();
        const QString settings = files.settings().path();
        // A directory under the file's own name keeps the settings from being written, whatever
        // rights the test runs with.
        ASSERT_TRUE(QFile::rename(settings, settings + ".kept") && QDir().mkdir(settings));
        EXPECT_THROW(moveToServer(files, server->address()), Error);
        EXPECT_FALSE(files.settings().server());
        // Puts the real file back for the stations that follow. rmdir() succeeds only on an empty
        // directory, so it also shows that nothing was left inside.
        ASSERT_TRUE(QDir().rmdir(settings) && QFile::rename(settings + ".kept", settings));
    }
    found = foundIn(folder.path(), fakes);
    EXPECT_FALSE(found.server);
    EXPECT_EQ(found.codes, QStringList{"M00001"});

    {
        Station files(folder.path(), fakes.ports());
        // Goes through on the same server as the failed move. A server that still held its rows
        // would refuse.
        moveToServer(files, server->address());
        files.store().insert("ctm", files.store().newRow("ctm").set("ctmno", "M00002"));
        // In use counts on the server as well: the second station now works there, and the move
        // back is refused.
        const Station other(folder.path(), fakes.ports());
        EXPECT_THAT([&] { moveToFiles(files); },
                    testing::ThrowsMessage<StoreError>(testing::HasSubstr("其他工作站正在使用")));
    }
    found = foundIn(folder.path(), fakes);
    EXPECT_EQ(found.server, server->address());
    EXPECT_EQ(found.codes, (QStringList{"M00001", "M00002"}));
}

TEST(StoreServer, AMoveOfATextThatTheServerWouldCutIsRefusedNamingItsRowAndLeavesTheServerEmpty) {
    if (!onServer())
        GTEST_SKIP() << "It needs a server.";
    QTemporaryDir folder;
    FakePorts fakes;
    const auto server = serverDatabaseFor(folder.path() + "/server");
    {
        Station files(folder.path(), fakes.ports());
        // The first row is sound, so the message has to count: it must name row 2, the one that is
        // changed below.
        for (const char* code : {"M00001", "M00002"})
            files.store().insert("ctm", files.store().newRow("ctm").set("ctmno", code));
        // As an earlier version stored it from a table file: the server would keep only 林.
        files.store().executeAsItStands("UPDATE ctm SET ctmname = '林' || char(0) || 'X美華' WHERE ctmno = 'M00002'");
        EXPECT_THAT([&] { moveToServer(files, server->address()); },
                    testing::ThrowsMessage<Error>(testing::HasSubstr(
                        "CTM 的第 2 筆資料無法轉入: 欄位 ctmname 中有資料庫伺服器無法存放的字元 NUL")));
        // A refused move must not leave the running station pointed at the server either.
        EXPECT_FALSE(files.store().server());
    }
    const Found found = foundIn(folder.path(), fakes);
    EXPECT_FALSE(found.server);
    EXPECT_EQ(found.codes, (QStringList{"M00001", "M00002"}));

    // Mended, it moves: nothing of the refused move was left on the server.
    Station files(folder.path(), fakes.ports());
    files.store().execute("UPDATE ctm SET ctmname = '林美華' WHERE ctmno = 'M00002'");
    moveToServer(files, server->address());
    EXPECT_EQ(files.store().lookUp("ctm", "ctmno", "M00002", "ctmname"), Value("林美華"));
}

// The move back has to be refused because of where the folder lies, with the data and the settings
// still on the server afterwards.
TEST(StoreServer, NoMoveBackPutsTheDatabasesOnANetworkShare) {
    if (!onServer())
        GTEST_SKIP() << "It needs a server.";
    NV_LINUX_ONLY("the share is told by Linux's mount table");
    QTemporaryDir folder;
    FakePorts fakes;
    const auto server = serverDatabaseFor(folder.path() + "/server");
    Ports ports = fakes.ports();
    // Only the path is set here. The file is written after the first station has moved, so that
    // station meets no share.
    ports.mountTable = folder.filePath("mountinfo");
    {
        Station files(folder.path(), ports);
        files.store().insert("ctm", files.store().newRow("ctm").set("ctmno", "M00001"));
        moveToServer(files, server->address());
        files.store().insert("ctm", files.store().newRow("ctm").set("ctmno", "M00002"));
    }
    // The working folder is then found to lie on a share, which a server allows.
    const QString shared = QFileInfo(folder.path()).canonicalFilePath();
    // Both lines cover the folder, the first as the root and the second as the folder itself. The
    // closer one must win: its type after the dash, cifs, is what the message names.
    os::replaceFile(ports.mountTable, QString("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                              "30 22 0:40 / %1 rw,relatime - cifs //nas/office rw,vers=3.0\n")
                                          .arg(shared)
                                          .toUtf8());
    Station served(folder.path(), ports);
    EXPECT_THAT([&] { moveToFiles(served); }, testing::ThrowsMessage<Error>(testing::HasSubstr("網路共用磁碟(cifs)")));
    EXPECT_EQ(served.store().server(), server->address());
    EXPECT_EQ(codesIn(served), (QStringList{"M00001", "M00002"}));
    // The check above asks the running station. Reading the settings again shows that the stored
    // ones name the server too.
    served.settings().reload();
    EXPECT_EQ(served.settings().server(), server->address());
}

} // namespace
} // namespace nv::test
