#include "platform/os/replace_file.h"
#include "platform/store/database_file.h"
#include "platform/store/pg/definitions.h"
#include "platform/store/pg/link.h"
#include "platform/store/presence.h"
#include "platform/store/shop.h"
#include "platform/store/sql/extensions.h"
#include "platform/store/sql/text.h"
#include "platform/store/sql/written_pages.h"

#include <sqlite3.h>

#include <atomic>
#include <thread>

namespace nv::test {
namespace {

class Maintenance : public Shop {
protected:
    QStringList backupFiles() const { return QDir(backup.path()).entryList(QDir::Files | QDir::Hidden); }

    /// Bills numbered from 0, each with a long remark, so that their database takes a while to copy.
    void addLongBills(int bills) {
        std::vector<Row> rows;
        for (int made = 0; made < bills; ++made)
            rows.push_back(store.newRow("bill")
                               .set("no", QString::number(made))
                               .set("rem", QString(8'000, QChar('a' + made % 26))));
        Transaction transaction(store);
        store.insertAll("bill", rows);
        transaction.commit();
    }

    /// A clerk's save that counts itself in both databases at once, so that a copy of one moment holds the same
    /// count in both, and changes a page that a copy has read: how long it took.
    std::chrono::steady_clock::duration saveCountedInBoth(int save) {
        const auto began = std::chrono::steady_clock::now();
        Transaction transaction(store);
        store.execute("UPDATE bill SET amount = amount + 1 WHERE no = '0'");
        store.execute("INSERT INTO note (no) VALUES (?)", {QString::number(save)});
        transaction.commit();
        return std::chrono::steady_clock::now() - began;
    }

    /// The slowest of as many saves, one every 20 ms, with nobody else at work: what the machine makes such a save
    /// wait for at the moment, its disk shared with others. A reader may hold up a save by 0.2 s beyond it.
    std::chrono::steady_clock::duration slowestSaveAlone(int saves) {
        store.execute("UPDATE bill SET amount = 0");
        store.execute("DELETE FROM note");
        const auto slowest =
            slowestOfSaves([&](int save) { saveCountedInBoth(save); }, [&](int made) { return made < saves; }).first;
        store.execute("UPDATE bill SET amount = 0");
        store.execute("DELETE FROM note");
        return slowest;
    }

    QTemporaryDir backup;
};
/// Its tests measure a clerk's wait by the clock, and so run alone.
using MaintenanceTimed = Maintenance;

/// The most that a reader may add to a clerk's save.
constexpr std::chrono::milliseconds aMoment{200};

TEST_F(Maintenance, ASnapshotIsRestoredUnderARunningStation) {
    addBill("A");
    store.execute("INSERT INTO note (no) VALUES ('N')");
    store.snapshot(backup.path());
    store.execute("DELETE FROM note");
    addBill("B");
    MasterView bill(store, "bill", "no");

    const ExclusiveUse alone(store);
    store.whileClosed([&](const QString& data) {
        EXPECT_THROW(bill.goTop(), StoreError);
        for (const QString& name : backupFiles())
            os::replaceFile(QDir(data).filePath(name), os::readFile(backup.filePath(name)));
    });
    EXPECT_EQ(stored("note", "no"), "N");
    EXPECT_THROW(store.whileClosed([](const QString&) { throw ValueError("failed"); }), ValueError);
    bill.goBottom();
    EXPECT_EQ(bill.current().text("no"), "A");
}

TEST_F(Maintenance, ASnapshotDeclaresEveryTableAndIndexAsANewFileDoes) {
    addBill("A");
    store.snapshot(backup.path());
    const QTemporaryDir fresh;
    for (const DatabaseDefinition& database : shopCatalogue().databases) {
        const QString made = Store::fileOf(database, fresh.path());
        Store::create(database, made);
        EXPECT_EQ(DatabaseFile(Store::fileOf(database, backup.path())).structure(), DatabaseFile(made).structure())
            << qPrintable(database.name);
    }
}

TEST_F(MaintenanceTimed, AClerksSaveWaitsAMomentAtMostWhileAnotherStationBacksUpAndTheCopyIsStillOneMoment) {
    // On files, enough rows that the copy of the first database takes longer than a save may wait.
    const int bills = onServer() ? 2'000 : 24'000;
    addLongBills(bills);
    std::jthread backingUp([&] { otherStation().snapshot(backup.path()); });
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const auto waited = saveCountedInBoth(0);
    backingUp.join();
    Store copy(shopCatalogue(), backup.path());
    EXPECT_LT(waited, slowestSaveAlone(5) + aMoment);
    EXPECT_EQ(copy.selectValue("SELECT count(*) FROM bill").integer(), bills);
    EXPECT_EQ(copy.selectValue("SELECT amount FROM bill WHERE no = '0'").integer(),
              copy.selectValue("SELECT count(*) FROM note").integer());
}

TEST_F(MaintenanceTimed, SavesAllThroughABackupEachWaitAMomentAtMostAndTheCopyIsStillOneMoment) {
    // A copy that begins again after each save, its steps growing, in the end holds up a save for long; so would a
    // second station's copy that had no list of written pages, the first station's being in use.
    const int bills = onServer() ? 2'000 : 24'000;
    addLongBills(bills);
    for (const int stations : {1, 2}) {
        SCOPED_TRACE(stations);
        std::vector<QTemporaryDir> backups(stations);
        std::atomic<int> done = 0;
        std::vector<std::jthread> backingUp;
        for (QTemporaryDir& each : backups)
            backingUp.emplace_back([&, path = each.path()] {
                otherStation().snapshot(path);
                ++done;
            });
        const auto [longest, saves] =
            slowestOfSaves([&](int save) { saveCountedInBoth(save); }, [&](int) { return done < stations; });
        backingUp.clear();
        EXPECT_GT(saves, 3);
        for (const QTemporaryDir& each : backups) {
            Store copy(shopCatalogue(), each.path());
            EXPECT_EQ(copy.selectValue("SELECT count(*) FROM bill").integer(), bills);
            EXPECT_EQ(copy.selectValue("SELECT amount FROM bill WHERE no = '0'").integer(),
                      copy.selectValue("SELECT count(*) FROM note").integer());
        }
        EXPECT_LT(longest, slowestSaveAlone(saves) + aMoment);
    }
}

TEST_F(MaintenanceTimed, ABackupMeantimeWrittenByAWriterThatNotesNothingHoldsItUpAMomentAndIsStillOneMoment) {
    if (onServer())
        GTEST_SKIP() << "A server's snapshot is no copy of files.";
    addLongBills(12'000);
    // A program that writes the files by SQLite alone, as no station does.
    sqlite3* bare = nullptr;
    ASSERT_EQ(sqlite3_open(qPrintable(folder.filePath("A.sqlite")), &bare), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> closed(bare, sqlite3_close);
    // The store's own comparisons, which its indexes are sorted by.
    sql::addExtensions(bare);
    // Tries again each millisecond for five seconds, so that its wait is the copy's and no pause of its own.
    sqlite3_busy_handler(
        bare,
        [](void*, int tries) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return int(tries < 5'000);
        },
        nullptr);
    ASSERT_EQ(sqlite3_exec(bare, qPrintable("ATTACH '" + folder.filePath("B.sqlite") + "' AS b"), {}, {}, {}),
              SQLITE_OK);
    std::atomic<bool> done = false;
    std::jthread backingUp([&] {
        otherStation().snapshot(backup.path());
        done = true;
    });
    std::chrono::steady_clock::duration longest{};
    int saves = 0;
    for (; !done; ++saves) {
        // The first bill lies near the start of its file, which the copy has read by then.
        const QString save =
            QString("BEGIN IMMEDIATE; UPDATE bill SET amount = amount + 1 WHERE no = '0'; INSERT INTO b.note (no) "
                    "VALUES ('%1'); COMMIT")
                .arg(saves);
        const auto began = std::chrono::steady_clock::now();
        if (sqlite3_exec(bare, qPrintable(save), {}, {}, {}) != SQLITE_OK) {
            // A refused commit keeps its transaction, and its lock would keep the copy waiting.
            ADD_FAILURE() << sqlite3_errmsg(bare);
            sqlite3_exec(bare, "ROLLBACK", {}, {}, {});
            break;
        }
        longest = std::max(longest, std::chrono::steady_clock::now() - began);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    backingUp.join();
    EXPECT_GT(saves, 1);
    // Its commits, which the copy cannot tell apart, hold it up for one read of the whole file at the longest.
    EXPECT_LT(longest, std::chrono::seconds(1));
    Store copy(shopCatalogue(), backup.path());
    EXPECT_EQ(copy.selectValue("SELECT amount FROM bill WHERE no = '0'").integer(),
              copy.selectValue("SELECT count(*) FROM note").integer());
    EXPECT_NO_THROW(checkIntegrity(shopCatalogue(), backup.path()));
}

TEST_F(Maintenance, TheListOfADeadBackupIsNotWrittenToAndABackupBesideAnotherStillCopies) {
    if (onServer())
        GTEST_SKIP() << "A server's snapshot is no copy of files.";
    const QString bills = QFileInfo(folder.filePath("A.sqlite")).canonicalFilePath();
    const QString notes = QFileInfo(folder.filePath("B.sqlite")).canonicalFilePath();
    // A station that died while it copied the bills left their list behind, held by nobody.
    os::replaceFile(sql::WrittenPages::pathOf(bills), "left");
    addBill("A");
    EXPECT_EQ(os::readFile(sql::WrittenPages::pathOf(bills)), "left");
    store.snapshot(backup.path());
    EXPECT_FALSE(QFile::exists(sql::WrittenPages::pathOf(bills)));
    EXPECT_EQ(Store(shopCatalogue(), backup.path()).selectValue("SELECT no FROM bill").text(), "A");

    // While a few other stations copy the notes, each has a list of its own, which every write is noted in; a copy
    // beyond them has none, and still copies.
    std::vector<std::unique_ptr<sql::WrittenPages>> copying;
    while (copying.size() < 10)
        if (auto list = sql::WrittenPages::begin(notes))
            copying.push_back(std::move(list));
        else
            break;
    ASSERT_THAT(copying.size(), testing::AllOf(testing::Gt(1u), testing::Lt(10u)));
    addBill("B");
    store.execute("INSERT INTO note (no) VALUES ('N')");
    for (const auto& list : copying)
        EXPECT_FALSE(list->writesSince().empty());
    store.snapshot(backup.path());
    EXPECT_TRUE(QFile::exists(sql::WrittenPages::pathOf(notes)));
    for (const auto& list : copying)
        EXPECT_TRUE(list->writesSince().empty());
    Store copy(shopCatalogue(), backup.path());
    EXPECT_EQ(copy.selectValue("SELECT count(*) FROM bill").integer(), 2);
    EXPECT_EQ(copy.selectValue("SELECT no FROM note").text(), "N");
    // The first copy ends: the later ones are still noted in.
    copying.erase(copying.begin());
    store.execute("INSERT INTO note (no) VALUES ('M')");
    for (const auto& list : copying)
        EXPECT_FALSE(list->writesSince().empty());
}

TEST_F(Maintenance, ASnapshotIsSealedAndAnyChangedByteBreaksTheSealSoThatTheFileIsCheckedWhole) {
    addBill("KEY123");
    store.snapshot(backup.path());
    const QString path = backup.filePath("A.sqlite");
    const QByteArray good = os::readFile(path);
    EXPECT_TRUE(SealedFile::isSealed(path));
    EXPECT_TRUE(SealedFile::isSealed(backup.filePath("B.sqlite")));
    const QTemporaryDir copies;
    EXPECT_TRUE(SealedFile::copyWhole(path, copies.filePath("A.sqlite")));
    EXPECT_EQ(os::readFile(copies.filePath("A.sqlite")), good);

    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        // The last copy of the key in the file is the index entry, which only a check of the index finds.
        {"an index entry", QByteArray(good).replace(good.lastIndexOf("KEY123"), 3, "BAD")},
        {"the change counter", QByteArray(good).replace(24, 1, QByteArray(1, char(good[24] ^ 1)))},
        {"the last byte", QByteArray(good).replace(good.size() - 1, 1, QByteArray(1, char(good.back() ^ 0x40)))},
        {"a page more", good + QByteArray(4096, '\0')},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        os::replaceFile(path, each.bytes);
        EXPECT_FALSE(SealedFile::isSealed(path));
        EXPECT_FALSE(SealedFile::copyWhole(path, copies.filePath("A.sqlite")));
        EXPECT_EQ(os::readFile(copies.filePath("A.sqlite")), each.bytes);
    }
    os::replaceFile(path, cases[0].bytes);
    EXPECT_THAT([&] { checkCopies(shopCatalogue(), backup.path()); }, failsSaying("損壞"));

    // A journal beside the file holds pages that SQLite would take in.
    os::replaceFile(path, good);
    os::replaceFile(path + "-journal", "");
    EXPECT_FALSE(SealedFile::isSealed(path));
    QFile::remove(path + "-journal");
    EXPECT_TRUE(SealedFile::isSealed(path));

    if (onServer())
        return;
    // A value that the field would not keep whole leaves the copy made, but not sealed.
    store.whileClosed([](const QString& data) {
        sqlite3* file = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(data).filePath("A.sqlite").toUtf8().constData(), &file), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(file, "UPDATE bill SET name = 'ELEVEN CHARS'", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(file);
    });
    store.snapshot(backup.path());
    EXPECT_FALSE(SealedFile::isSealed(path));
    EXPECT_TRUE(SealedFile::isSealed(backup.filePath("B.sqlite")));
}

TEST(DatabaseFiles, TheValuesOfATableWiderThanAFunctionsArgumentsAreCheckedToTheLastField) {
    QStringList fields;
    for (int field = 1; field <= 130; ++field)
        fields << QString("f%1 C(4)").arg(field);
    const DatabaseDefinition database{"W", {tableOf("wide", fields)}};
    const QTemporaryDir folder;
    const QString path = Store::fileOf(database, folder.path());
    Store::create(database, path);
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &file), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(file, "INSERT INTO wide (f1, f130) VALUES ('A', 'FIVE5')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(file);

    const auto namesTheLastField = testing::ThrowsMessage<ValueError>(testing::HasSubstr("欄位 f130"));
    EXPECT_THAT([&] { DatabaseFile(path).checkValues(database.tables[0]); }, namesTheLastField);
    EXPECT_THAT([&] { DatabaseFile(path).checkCopy(&database); }, namesTheLastField);
    EXPECT_EQ(DatabaseFile(path).checkCopy(&database, DatabaseFile::FaultyValue::Noted), std::nullopt);
}

TEST_F(Maintenance, DamagedDataNeverReplacesAGoodSnapshot) {
    if (onServer())
        GTEST_SKIP() << "A server's data is no file to damage.";
    addBill("KEY123");
    store.snapshot(backup.path());
    const QByteArray good = os::readFile(backup.filePath("A.sqlite"));
    // The last copy of the key in the file is the index entry.
    store.whileClosed([&](const QString& data) {
        os::replaceFile(QDir(data).filePath("A.sqlite"),
                        QByteArray(good).replace(good.lastIndexOf("KEY123"), 3, "BAD"));
    });

    EXPECT_THAT([&] { store.snapshot(backup.path()); }, failsSaying("損壞"));
    EXPECT_EQ(os::readFile(backup.filePath("A.sqlite")), good);
    EXPECT_EQ(backupFiles(), (QStringList{"A.sqlite", "B.sqlite"}));
    EXPECT_THROW(store.snapshot(folder.path() + "/."), StoreError);

    store.reindex();
    EXPECT_TRUE(store.contains("bill", "no", "KEY123"));
    EXPECT_NO_THROW(checkIntegrity(shopCatalogue(), folder.path()));
}

TEST_F(Maintenance, ADamagedFileNeverTakesTheServersDataAway) {
    if (!onServer())
        GTEST_SKIP() << "Only a server loads the files back.";
    addBill("KEY123");
    store.snapshot(backup.path());
    const QByteArray good = os::readFile(backup.filePath("A.sqlite"));
    store.execute("INSERT INTO note (no) VALUES ('N')");
    EXPECT_THAT(
        [&] {
            store.whileClosed([&](const QString& data) {
                os::replaceFile(QDir(data).filePath("A.sqlite"), good.left(good.size() / 2));
            });
        },
        failsSaying("損壞"));
    EXPECT_EQ(stored("bill", "no"), "KEY123");
    EXPECT_EQ(stored("note", "no"), "N");

    store.whileClosed([&](const QString& data) { os::replaceFile(QDir(data).filePath("A.sqlite"), good); });
    addBill("B");
    EXPECT_EQ(stored("bill", "no"), "KEY123,B");
    EXPECT_EQ(stored("note", "no"), "N");
    store.reindex();
    EXPECT_TRUE(store.contains("bill", "no", "KEY123"));
}

TEST_F(Maintenance, TheServerCopiesToFilesAndLoadsThemInAFewRoundTripsHoweverManyTheirRows) {
    if (!onServer())
        GTEST_SKIP() << "Only a server loads the files back.";
    qulonglong snapshotTrips = 0;
    const auto tripsOfLoad = [&](int lines) {
        std::vector<Row> rows;
        for (int made = 0; made < lines; ++made)
            rows.push_back(store.newRow("line").set("no", QString::number(made)).set("line_no", made % 100));
        Transaction transaction(store);
        store.execute("DELETE FROM line");
        store.insertAll("line", rows);
        transaction.commit();
        const qulonglong beforeSnapshot = pg::Link::roundTrips();
        store.snapshot(backup.path());
        snapshotTrips = pg::Link::roundTrips() - beforeSnapshot;
        const qulonglong before = pg::Link::roundTrips();
        store.replaceWithFiles(backup.path());
        return pg::Link::roundTrips() - before;
    };
    const qulonglong few = tripsOfLoad(10);
    const qulonglong fewSnapshot = snapshotTrips;
    EXPECT_EQ(tripsOfLoad(9'000), few);
    EXPECT_EQ(snapshotTrips, fewSnapshot);
    // Its transaction, the schema and bare tables, a COPY of each table's rows and one statement for the indexes and
    // sequences of each database, and the marks of their indexes. The measures of the tables for the server's plans
    // take seconds at a million rows, and are taken on a connection of their own after the load.
    EXPECT_LE(few, 11u);
    EXPECT_EQ(store.selectValue("SELECT count(*) FROM line").integer(), 9'000);
    const auto measuredValues = [&] {
        return store
            .selectAsItStands("SELECT count(*) FROM pg_stats WHERE tablename = 'line' AND schemaname = "
                              "(SELECT relnamespace::regnamespace::text FROM pg_class WHERE oid = 'line'::regclass)")
            .at(0)
            .at(0)
            .integer();
    };
    const QDeadlineTimer deadline(std::chrono::seconds(20));
    while (measuredValues() == 0 && !deadline.hasExpired())
        QThread::msleep(20);
    EXPECT_GT(measuredValues(), 0);
}

/// The server plans by its measures of a table's values, which a load leaves to be taken on a connection of its own:
/// they are taken before the station plans a scan on the tables, and before the station ends, however soon after
/// the load it ends.
TEST_F(Maintenance, TheTablesOfALoadAreMeasuredBeforeAScanIsPlannedAndBeforeTheStationEnds) {
    if (!onServer())
        GTEST_SKIP() << "Only a server loads the files back.";
    Transaction transaction(store);
    for (const QString table : {"bill", "line", "note"}) {
        std::vector<Row> rows;
        for (int made = 0; made < 3'000; ++made)
            rows.push_back(store.newRow(table).set("no", QString::number(made)));
        store.insertAll(table, rows);
    }
    transaction.commit();
    store.snapshot(backup.path());
    QStringList tables;
    for (const DatabaseDefinition& database : store.catalogue().databases)
        for (const TableDefinition& table : database.tables)
            tables << QString("('%1.%2')").arg(sql::quoted(pg::schemaOf(database)), table.name);
    const auto unmeasured = [&] {
        return store
            .selectAsItStands("SELECT count(*) FROM (VALUES " + tables.join(", ") +
                              ") AS made(name) WHERE NOT EXISTS (SELECT 1 FROM pg_statistic WHERE starelid = "
                              "to_regclass(made.name))")
            .at(0)
            .at(0)
            .integer();
    };
    ASSERT_EQ(tables.size(), 3);

    Store(store.catalogue(), store.folder(), store.server()).replaceWithFiles(backup.path());
    EXPECT_EQ(unmeasured(), 0);

    store.replaceWithFiles(backup.path());
    std::optional<qint64> unmeasuredAtTheScan;
    store.scan("SELECT no FROM note", {}, [&](const Row&) {
        unmeasuredAtTheScan = unmeasured();
        return false;
    });
    EXPECT_EQ(unmeasuredAtTheScan, 0);
}

TEST_F(Maintenance, AMissingOrDamagedFileIsRefusedAndLeftAsItIs) {
    store.snapshot(backup.path());
    for (const QString name : {"A.sqlite", "B.sqlite"}) {
        const QString path = backup.filePath(name);
        const QByteArray good = os::readFile(path);
        for (const QByteArray& damaged : {QByteArray(), good.left(good.size() / 2), QByteArray(good.size(), 'x')}) {
            os::replaceFile(path, damaged);
            EXPECT_THAT([&] { Store(shopCatalogue(), backup.path()); }, failsSaying("損壞"));
            EXPECT_THAT([&] { checkIntegrity(shopCatalogue(), backup.path()); }, failsSaying("損壞"));
            EXPECT_EQ(os::readFile(path), damaged);
        }
        QFile::remove(path);
        EXPECT_THAT([&] { Store(shopCatalogue(), backup.path()); }, failsSaying("找不到"));
        EXPECT_THAT([&] { checkIntegrity(shopCatalogue(), backup.path()); }, failsSaying("找不到"));
        EXPECT_FALSE(QFile::exists(path));
        os::replaceFile(path, good);
    }
    EXPECT_THROW(built(backup.path()), StoreError);
}

TEST_F(Maintenance, PackingShrinksTheFileAndKeepsRowIds) {
    if (onServer())
        GTEST_SKIP() << "A server keeps no file of its own in the data folder.";
    store.insert("bill", store.newRow("bill").set("rem", QString(500'000, 'x')));
    addBill("B");
    const RowId id = store.find("bill", "no", "B")->id();
    store.execute("DELETE FROM bill WHERE no = ''");
    store.pack();
    EXPECT_LT(QFileInfo(folder.filePath("A.sqlite")).size(), 100'000);
    EXPECT_EQ(store.find("bill", "no", "B")->id(), id);
}

TEST_F(Maintenance, AnOlderFileIsReadByItsOwnFields) {
    const Catalogue older{{{"A", {tableOf("bill", {"gone D", "no C(3)"})}}}};
    const QString path = Store::fileOf(older.databases.front(), backup.path());
    Store::create(older.databases.front(), path);
    Store(older, backup.path()).execute("INSERT INTO bill (no, gone) VALUES ('Z', '2005-02-22'), ('A', '')");

    DatabaseFile file(path);
    EXPECT_EQ(file.tables(), QStringList{"bill"});
    EXPECT_EQ(file.rowCount("bill"), 2);
    Values dates;
    file.scan("bill", [&](const Row& row) {
        dates.push_back(row["gone"]);
        store.insert("bill", Row(row));
        return true;
    });
    EXPECT_EQ(dates, (Values{Date(2005, 2, 22), Date()}));
    EXPECT_EQ(stored("bill", "no"), "Z,A");
}

TEST_F(Maintenance, ExclusiveUseNeedsTheOthersOutAndKeepsThemOut) {
    {
        const Store other = otherStation();
        EXPECT_FALSE(store.isAlone());
        EXPECT_THAT([&] { const ExclusiveUse refused(store); }, failsSaying("其他工作站"));
        EXPECT_FALSE(other.isAlone());
    }
    {
        const ExclusiveUse alone(store);
        { const ExclusiveUse nested(store); }
        EXPECT_THAT([&] { otherStation(); }, failsSaying("維護"));
    }
    EXPECT_FALSE(otherStation().isAlone());
}

} // namespace
} // namespace nv::test
