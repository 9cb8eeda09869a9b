#include "platform/store/shop.h"

#include <QScopeGuard>

#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace nv::test {
namespace {

using namespace std::chrono_literals;

class Transactions : public Shop {
protected:
    /// Starts a station in a process of its own, which dies by a signal at the latest when `work` ends.
    pid_t startStation(const std::function<void(Store&)>& work) {
        const pid_t process = fork();
        if (process == 0) {
            Store station = otherStation();
            work(station);
            raise(SIGKILL);
        }
        return process;
    }

    static void awaitKilled(pid_t process) {
        int status = 0;
        waitpid(process, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }

    /// Another station reads the bills for `reading`, and holds its read lock until then.
    std::jthread readerFor(std::chrono::milliseconds reading) {
        const auto begun = std::make_shared<std::atomic<bool>>(false);
        std::jthread reader([this, begun, reading] {
            otherStation().scan("SELECT no FROM bill", {}, [&](const Row&) {
                *begun = true;
                begun->notify_one();
                std::this_thread::sleep_for(reading);
                return false;
            });
        });
        begun->wait(false);
        return reader;
    }

    /// A bill with its lines, and a note in the other database.
    static void writeBill(Transaction& transaction, const QString& number, int lineCount) {
        MasterView bill(transaction.store(), "bill", "no");
        View lines(transaction.store(), "line_v");
        View notes(transaction.store(), "note_v");
        bill.startNew().set("no", number);
        for (int line = 0; line < lineCount; ++line)
            lines.append().set("no", number);
        notes.append().set("no", number);
        for (View* view : std::initializer_list<View*>{&bill, &lines, &notes})
            view->write(transaction);
        transaction.commit();
    }

    /// One appears when a commit across both files begins.
    QStringList superJournals() const { return QDir(folder.path()).entryList({"*-mj*"}); }

    int rowsIn(const QString& table) { return store.selectValue("SELECT count(*) FROM " + table).integer(); }
};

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

TEST_F(Transactions, AStationKilledWithHalfASaveInTheFileLeavesNothing) {
    if (onServer())
        GTEST_SKIP() << "The file's own journal.";
    addBill("A");
    const QString file = folder.filePath("A.sqlite");
    const qint64 sizeBefore = QFileInfo(file).size();
    awaitKilled(startStation([](Store& station) {
        station.execute("PRAGMA cache_size = 5");
        Transaction neverCommitted(station);
        station.execute("UPDATE bill SET no = 'X'");
        Transaction save(station);
        writeBill(save, "B", 5000);
        raise(SIGKILL);
    }));
    ASSERT_GT(QFileInfo(file).size(), sizeBefore);

    EXPECT_TRUE(store.isAlone());
    EXPECT_EQ(stored("bill", "no"), "A");
    EXPECT_EQ(rowsIn("line") + rowsIn("note"), 0);
}

TEST_F(Transactions, SavesStayWholeWheneverTheStationIsKilled) {
    if (onServer())
        GTEST_SKIP() << "The file's own journal; the server's stations are killed in a test of their own.";
    constexpr int linesPerBill = 3;
    for (int round = 0; round < 25; ++round) {
        const int before = rowsIn("bill");
        const pid_t station = startStation([before](Store& own) {
            for (int number = before;; ++number) {
                Transaction save(own);
                writeBill(save, QString::number(number), linesPerBill);
            }
        });
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (superJournals().isEmpty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        std::this_thread::sleep_for(round * 400us);
        kill(station, SIGKILL);
        awaitKilled(station);

        const int bills = rowsIn("bill");
        ASSERT_GE(bills, before);
        ASSERT_EQ(rowsIn("line"), bills * linesPerBill);
        ASSERT_EQ(rowsIn("note"), bills);
        for (const QString& leftOver : superJournals())
            QFile::remove(folder.filePath(leftOver));
    }
}

TEST_F(Transactions, AHalfCommittedSaveIsUndoneByAStationThatSeesTheFolderUnderAnotherPath) {
    if (onServer())
        GTEST_SKIP() << "The file's own journal.";
    static int writesLeft;
    for (int writes = 1; rowsIn("bill") == 0; ++writes) {
        writesLeft = writes;
        awaitKilled(startStation([](Store& station) {
            const auto dyingWrite = +[](int file, const void* bytes, size_t count, off64_t offset) {
                return --writesLeft == 0 ? raise(SIGKILL) : pwrite64(file, bytes, count, offset);
            };
            sqlite3_vfs* system = sqlite3_vfs_find(nullptr);
            system->xSetSystemCall(system, "pwrite64", reinterpret_cast<sqlite3_syscall_ptr>(dyingWrite));
            Transaction save(station);
            writeBill(save, "A", 2);
        }));

        const QString mounted = folder.path() + "-mounted-elsewhere";
        ASSERT_TRUE(QDir().rename(folder.path(), mounted));
        const auto moveBack = qScopeGuard([&] { QDir().rename(mounted, folder.path()); });
        Store elsewhere(shopCatalogue(), mounted);
        const auto rows = [&](const QString& table) { return elsewhere.select("SELECT * FROM " + table).count(); };
        ASSERT_EQ(rows("line"), 2 * rows("bill")) << "killed at write " << writes;
        ASSERT_EQ(rows("note"), rows("bill")) << "killed at write " << writes;
        ASSERT_TRUE(writes > 1 || rows("bill") == 0);
    }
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
    });
    Transaction mine(store);
    EXPECT_EQ(reports, 2);
    EXPECT_EQ(stored("bill", "no"), "A");
    mine.commit();

    // A reader too waits for a lock that keeps it out, and goes on when it is given.
    if (onServer()) {
        theirs.emplace(other);
        other.execute("LOCK TABLE bill IN ACCESS EXCLUSIVE MODE");
        store.onLockRefused([&] { theirs->commit(); });
    } else {
        other.execute("BEGIN EXCLUSIVE");
        store.onLockRefused([&] { other.execute("COMMIT"); });
    }
    EXPECT_TRUE(store.contains("bill", "no", "A"));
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
    store.onLockRefused([] { ADD_FAILURE() << "a dialog while the write lock is held"; });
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

TEST_F(Transactions, AReadOnlyFolderIsSaidToBeSo) {
    if (onServer())
        GTEST_SKIP() << "The folder's own permissions.";
    constexpr uid_t nobody = 65534;
    const uid_t user = geteuid();
    const auto permissions = QFile::permissions(folder.path());
    const auto restore = qScopeGuard([&] {
        EXPECT_EQ(seteuid(user), 0);
        QFile::setPermissions(folder.path(), permissions);
    });
    QFile::remove(folder.filePath("stations.lock"));
    QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    // Permissions do not bind the superuser.
    ASSERT_EQ(seteuid(user == 0 ? nobody : user), 0);

    EXPECT_THAT([&] { addBill("A"); }, failsSaying("唯讀"));
    EXPECT_THAT([&] { otherStation(); }, failsSaying("唯讀"));
}

} // namespace
} // namespace nv::test
