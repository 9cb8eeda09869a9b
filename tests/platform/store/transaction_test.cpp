#include "platform/store/pg/link.h"
#include "platform/store/transactions.h"

#include <QScopeGuard>

#include <sqlite3.h>
#include <thread>

namespace nv::test {
namespace {

using namespace std::chrono_literals;

TEST_F(Transactions, NestedOnesRollBackAloneAndWithTheOuterOne) {
    QString undone;
    {
        Transaction outer(store);
        outer.onRollback([&] { undone += "outer "; });
        addBill("A");
        {
            Transaction abandoned(store);
            abandoned.onRollback([&] { undone += "abandoned "; });
            addBill("B");
        }
        Transaction kept(store);
        kept.onRollback([&] { undone += "kept "; });
        addBill("C");
        kept.commit();
        EXPECT_EQ(stored("bill", "no"), "A,C");
    }
    EXPECT_EQ(undone, "abandoned kept outer ");
    EXPECT_EQ(stored("bill", "no"), "");
    EXPECT_FALSE(store.inTransaction());
}

/// A server is sent a savepoint without waiting where nothing sent before it can fail: a write refused inside the
/// nested transaction then fails that one alone, at its commit, in the one wait that the nested one costs, and the
/// outer one goes on.
TEST_F(Transactions, ANestedOneBegunWithoutWaitingTakesBackItsOwnRefusedWriteAlone) {
    addBill("A");
    addBill("G");
    Row gone = store.find("bill", "no", "G").value();
    {
        Store other = otherStation();
        other.remove("bill", other.find("bill", "no", "G").value());
    }
    Transaction outer(store);
    addBill("B");
    EXPECT_EQ(stored("bill", "no"), "A,B");
    const qulonglong before = pg::Link::roundTrips();
    {
        Transaction nested(store);
        addBill("C");
        // Refused at once by a file, at the commit by a server.
        EXPECT_THROW(
            {
                store.update("bill", gone.set("name", "late"));
                nested.commit();
            },
            ConflictError);
        EXPECT_EQ(pg::Link::roundTrips() - before, onServer() ? 1u : 0u);
    }
    addBill("D");
    outer.commit();
    EXPECT_EQ(stored("bill", "no"), "A,B,D");
}

/// Notes of those numbers, which the store keeps unique: more of them than a server is sent before it answers.
std::vector<Row> manyNotes(Store& store, int count, int repeatedAt = -1) {
    std::vector<Row> notes;
    for (int index = 0; index < count; ++index)
        notes.push_back(store.newRow("note").set("no", QString::number(index == repeatedAt ? 7 : index)));
    return notes;
}

TEST_F(Transactions, ATableThatACommitFilledIsMeasuredBesideTheStationNotOnItsWay) {
    if (!onServer())
        GTEST_SKIP() << "Only a server plans its reads by what it has measured of a table.";
    std::vector<Row> notes = manyNotes(store, 2500);
    Transaction transaction(store);
    store.insertAll("note", notes);
    EXPECT_EQ(roundTripsOf([&] { transaction.commit(); }), 1u);
    EXPECT_EQ(measuredRows(store, "note", 2500), 2500);
}

TEST_F(Transactions, RowsInsertedAllAtOnceAreStoredInOrderWholeOrNotAtAll) {
    // A number taken twice far into the rows, alone and inside a transaction that has stored a bill already.
    std::vector<Row> failing = manyNotes(store, 2500, 1500);
    EXPECT_THAT([&] { store.insertAll("note", failing); }, failsSaying("編號重複,資料未存入"));
    EXPECT_EQ(store.selectValue("SELECT count(*) FROM note"), Value(0));
    EXPECT_FALSE(failing.front().isStored());
    {
        Transaction transaction(store);
        addBill("A");
        EXPECT_THAT([&] { store.insertAll("note", failing); }, failsSaying("編號重複,資料未存入"));
    }
    EXPECT_EQ(stored("bill", "no"), "");
    EXPECT_EQ(store.selectValue("SELECT count(*) FROM note"), Value(0));

    // The same rows without the repeated number are all stored afterwards, their ids in their order.
    std::vector<Row> notes = manyNotes(store, 2500);
    store.insertAll("note", notes);
    const Cursor read = otherStation().select("SELECT * FROM note ORDER BY rid");
    ASSERT_EQ(read.count(), 2500);
    for (int index = 0; index < read.count(); index += 499) {
        EXPECT_EQ(read.at(index).text("no"), QString::number(index));
        EXPECT_EQ(read.at(index).id(), notes[index].id());
    }
    addBill("B");
    EXPECT_EQ(stored("bill", "no"), "B");

    // Every character stays as it was, also those that separate fields and rows or escape them in a stream of rows.
    const std::vector<QString> names{"a\tb", "c\nd\re", "f\\g\\N", "臺北 \\t"};
    std::vector<Row> bills;
    for (const QString& name : names)
        bills.push_back(store.newRow("bill").set("no", "N" + QString::number(bills.size())).set("name", name));
    store.insertAll("bill", bills);
    const Cursor stored = store.select("SELECT * FROM bill WHERE no LIKE 'N%' ORDER BY rid");
    ASSERT_EQ(stored.count(), std::ssize(names));
    for (int index = 0; index < stored.count(); ++index)
        EXPECT_EQ(stored.at(index).text("name").trimmed(), names[index]);
}

TEST_F(Transactions, AWriteRefusedInTheMiddleOfASaveFailsItWholeWithItsMessage) {
    // A server is sent a save's writes without waiting for each answer: a refused one must still fail the save,
    // from the write itself or from what follows it, and leave nothing of it.
    addBill("G");
    Row gone = store.find("bill", "no", "G").value();
    {
        Store other = otherStation();
        other.remove("bill", other.find("bill", "no", "G").value());
    }
    struct Case {
        const char* name;
        std::function<void()> write;
        const char* message;
    };
    const std::vector<Case> cases{
        {"a row deleted by another station",
         [&, tries = 0]() mutable { store.update("bill", gone.set("name", QString("late %1").arg(++tries))); },
         "這筆資料已被其他工作站刪除,無法存檔"},
        {"a number stored twice",
         [&] {
             for (const char* number : {"7", "8", "7"})
                 store.insert("note", store.newRow("note").set("no", number));
         },
         "編號重複,資料未存入"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_THAT(
            [&] {
                Transaction transaction(store);
                addBill("A");
                store.insert("note", store.newRow("note").set("no", "1"));
                each.write();
                addBill("B");
                transaction.commit();
            },
            failsSaying(each.message));
        EXPECT_FALSE(store.inTransaction());
        EXPECT_EQ(stored("bill", "no"), "");
        EXPECT_EQ(rowsIn("note"), 0);

        // Inside a save that goes on, the failed part is taken back alone.
        {
            Transaction outer(store);
            addBill("C");
            EXPECT_THAT(
                [&] {
                    Transaction part(store);
                    each.write();
                    part.commit();
                },
                failsSaying(each.message));
            addBill("D");
            outer.commit();
        }
        EXPECT_EQ(stored("bill", "no"), "C,D");
        store.execute("DELETE FROM bill");
        store.execute("DELETE FROM note");
    }

    // The next save is whole, its rows' ids in their order.
    Transaction transaction(store);
    std::vector<Row> notes = manyNotes(store, 3);
    for (Row& note : notes)
        store.insert("note", note);
    transaction.commit();
    const Cursor read = otherStation().select("SELECT * FROM note ORDER BY rid");
    ASSERT_EQ(read.count(), 3);
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(read.at(index).id(), notes[index].id());
}

TEST_F(Transactions, OnAServerARowIdTakenBehindTheWriteLocksBackFailsTheSave) {
    if (!onServer())
        GTEST_SKIP() << "files have no sequence of row ids to take from";
    // The ids of a save's rows are foreseen from the first, since the write lock keeps every station from taking
    // one; something that took one all the same must fail the save, and not give a row another's id.
    for (int save = 0; save < 2; ++save) {
        SCOPED_TRACE(save);
        EXPECT_THAT(
            [&] {
                Transaction transaction(store);
                store.insert("note", store.newRow("note").set("no", "A"));
                otherStation().selectAsItStands("SELECT nextval(pg_get_serial_sequence('note', 'rid'))");
                Row second = store.newRow("note").set("no", "B");
                store.insert("note", second);
                transaction.commit();
            },
            failsSaying("資料庫作業失敗"));
        EXPECT_EQ(rowsIn("note"), 0);
    }
    Row note = store.newRow("note").set("no", "C");
    store.insert("note", note);
    EXPECT_EQ(store.selectValue("SELECT rid FROM note WHERE no = 'C'"), Value(note.id()));
}

TEST_F(Transactions, ARefusedLockIsReportedAndTheWaitGoesOn) {
    Store other = otherStation();
    std::optional<Transaction> theirs(std::in_place, other);
    other.execute("INSERT INTO bill (no) VALUES ('A')");

    int reports = 0;
    store.setLockPatience(5ms);
    store.onLockRefused([&] {
        EXPECT_FALSE(store.inTransaction());
        if (++reports == 2)
            theirs->commit();
        return true;
    });
    Transaction mine(store);
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(stored("bill", "no"), "A");
    mine.commit();

    // A reader too waits for a lock that keeps it out, and goes on when it is given.
    if (onServer()) {
        theirs.emplace(other);
        other.execute("LOCK TABLE bill IN ACCESS EXCLUSIVE MODE");
        store.onLockRefused([&] {
            theirs->commit();
            return true;
        });
    } else {
        other.execute("BEGIN EXCLUSIVE");
        store.onLockRefused([&] {
            other.execute("COMMIT");
            return true;
        });
    }
    EXPECT_TRUE(store.contains("bill", "no", "A"));
}

TEST_F(Transactions, AWaitForALockCanBeGivenUpAndFailsWithTheLockMessage) {
    Store other = otherStation();
    std::optional<Transaction> theirs(std::in_place, other);
    other.execute("INSERT INTO bill (no) VALUES ('A')");

    int reports = 0;
    QString language = "目前檔案被鎖定,請重試";
    store.setLockPatience(5ms);
    store.setLockRefusal([&] { return language; });
    store.onLockRefused([&] {
        // The message is read when the wait ends, in the language of that moment.
        language = "The current file is locked, please try again";
        return ++reports < 3;
    });
    EXPECT_THAT([&] { Transaction mine(store); },
                testing::ThrowsMessage<LockError>(testing::StrEq("The current file is locked, please try again")));
    EXPECT_EQ(reports, 3);
    EXPECT_FALSE(store.inTransaction());
    EXPECT_THROW(addBill("B"), LockError) << "a write alone gives up as well";
    theirs->commit();
    EXPECT_EQ(stored("bill", "no"), "A");

    // Given up, the wait of a reader too ends with the lock's message.
    reports = 0;
    if (onServer()) {
        theirs.emplace(other);
        other.execute("LOCK TABLE bill IN ACCESS EXCLUSIVE MODE");
    } else {
        other.execute("BEGIN EXCLUSIVE");
    }
    EXPECT_THROW(store.contains("bill", "no", "A"), LockError);
    EXPECT_EQ(reports, 3);
    if (onServer())
        theirs->commit();
    else
        other.execute("COMMIT");
    addBill("B");
    EXPECT_EQ(stored("bill", "no"), "A,B");
}

TEST_F(Transactions, OnAServerALockKeptBeyondThePatienceFailsTheSaveWholeWithTheLockMessage) {
    if (!onServer())
        GTEST_SKIP() << "A server's own table locks.";
    // A store of the second database alone takes a write lock of its own, as maintenance of one table would.
    const Catalogue notes{{shopCatalogue().databases.back()}};
    Store maintenance(notes, folder.path(), serverOf(database));
    std::optional<Transaction> theirs(std::in_place, maintenance);
    maintenance.execute("LOCK TABLE note IN ACCESS EXCLUSIVE MODE");

    store.setLockPatience(50ms);
    store.setLockRefusal("目前記錄被鎖定,請重試");
    {
        Transaction mine(store);
        addBill("A");
        EXPECT_THAT([&] { store.execute("INSERT INTO note (no) VALUES ('A')"); },
                    testing::ThrowsMessage<LockError>(testing::HasSubstr("目前記錄被鎖定,請重試")));
    }
    theirs->commit();
    EXPECT_EQ(stored("bill", "no"), "") << "rolled back";
    addBill("B");
    EXPECT_EQ(stored("bill", "no"), "B");
}

TEST_F(Transactions, ACommitWaitsForAReaderWithoutADialogForTheLockPolicysPatience) {
    if (onServer())
        GTEST_SKIP() << "On a server a reader never keeps a writer waiting.";
    addBill("A");
    store.onLockRefused([] {
        ADD_FAILURE() << "a dialog while the write lock is held";
        return true;
    });
    {
        const std::jthread reader = readerFor(150ms);
        store.setLockPatience(2s);
        Transaction transaction(store);
        addBill("B");
        transaction.commit();
        EXPECT_EQ(stored("bill", "no"), "A,B");
    }

    // A reader that keeps its lock beyond the patience, as one whose lock was lost on a network share seems to.
    const auto started = std::chrono::steady_clock::now();
    {
        const std::jthread reader = readerFor(1500ms);
        store.setLockPatience(50ms);
        store.setLockRefusal("目前記錄被鎖定,請重試");
        Transaction transaction(store);
        addBill("C");
        EXPECT_THAT([&] { transaction.commit(); },
                    testing::ThrowsMessage<LockError>(testing::HasSubstr("目前記錄被鎖定,請重試")));
        EXPECT_LT(std::chrono::steady_clock::now() - started, 1s) << "the wait ended with the patience";
    }
    EXPECT_EQ(stored("bill", "no"), "A,B") << "rolled back";
    addBill("D");
    EXPECT_EQ(stored("bill", "no"), "A,B,D");
}

TEST_F(Transactions, AfterAFullDiskTheRestOfTheSaveIsNotStoredAlone) {
    if (onServer())
        GTEST_SKIP() << "A file's own size limit.";
    store.execute("PRAGMA max_page_count = 20");
    {
        Transaction transaction(store);
        addBill("A");
        EXPECT_THAT([&] { store.insert("bill", store.newRow("bill").set("rem", QString(200'000, 'x'))); },
                    failsSaying("磁碟空間不足"));
        EXPECT_THROW(addBill("B"), StoreError);
        EXPECT_THROW(transaction.commit(), StoreError);
    }
    addBill("C");
    EXPECT_EQ(stored("bill", "no"), "C");
}

} // namespace
} // namespace nv::test
