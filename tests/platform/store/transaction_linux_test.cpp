// Linux only: a station killed mid-save is a forked process, its writes are cut short through the Unix file system
// calls of SQLite, and a folder that cannot be written is one of another user.

#include "platform/store/transactions.h"

#include <QScopeGuard>

#include <csignal>
#include <sqlite3.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace nv::test {
namespace {

using namespace std::chrono_literals;

// Kills station processes in the middle of a save and checks from the surviving process that the
// save is there whole or not at all; the last test takes away the folder's write permission
// instead. Each killing test hands its work to startStation, which forks a child with a Store of
// its own, and calls awaitKilled before it looks at the files. The child works on a copy of the
// test's memory, so what it did shows only in the files and in its exit status.
class KilledStations : public Transactions {
protected:
    // A killed station's half-written files and a folder's permissions are the SQLite office's; the server's
    // stations are killed in a test of their own.
    void SetUp() override {
        if (onServer())
            GTEST_SKIP() << "The files of the SQLite office.";
    }

    /// Starts a station in a process of its own, which dies by a signal at the latest when `work` ends.
    pid_t startStation(const std::function<void(Store&)>& work) {
        const pid_t process = fork();
        if (process == 0) {
            // An SQLite connection must not be carried across a fork, so the child opens its own
            // and leaves the inherited `store` alone.
            Store station = otherStation();
            work(station);
            // SIGKILL runs no destructors, so `station` is never closed, and the child never goes
            // on into the rest of the test.
            raise(SIGKILL);
        }
        return process;
    }

    static void awaitKilled(pid_t process) {
        int status = 0;
        // If the wait fails, status stays 0, which reads as a normal exit and fails the
        // expectation below.
        waitpid(process, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
};

TEST_F(KilledStations, AStationKilledWithHalfASaveInTheFileLeavesNothing) {
    addBill("A");
    const QString file = folder.filePath("A.sqlite");
    const qint64 sizeBefore = QFileInfo(file).size();
    awaitKilled(startStation([](Store& station) {
        // With so few pages cached, SQLite must spill changed pages into the file long before a
        // commit.
        station.execute("PRAGMA cache_size = 5");
        Transaction neverCommitted(station);
        station.execute("UPDATE bill SET no = 'X'");
        // Nested in neverCommitted: the commit inside writeBill ends this one alone, and the kill
        // comes while the outer one is open.
        Transaction save(station);
        writeBill(save, "B", 5000);
        raise(SIGKILL);
    }));
    // Growth proves that uncommitted pages did reach the file; otherwise the checks below would
    // show nothing.
    ASSERT_GT(QFileInfo(file).size(), sizeBefore);

    EXPECT_TRUE(store.isAlone());
    EXPECT_EQ(stored("bill", "no"), "A");
    EXPECT_EQ(rowsIn("line") + rowsIn("note"), 0);
}

TEST_F(KilledStations, SavesStayWholeWheneverTheStationIsKilled) {
    constexpr int linesPerBill = 3;
    for (int round = 0; round < 25; ++round) {
        const int before = rowsIn("bill");
        const pid_t station = startStation([before](Store& own) {
            // Earlier rounds stored the numbers 0 to before - 1, so counting on from there repeats
            // none.
            for (int number = before;; ++number) {
                Transaction save(own);
                writeBill(save, QString::number(number), linesPerBill);
            }
        });
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (superJournals().isEmpty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::yield();
        // Moves the kill through the commit and beyond, from 0 in the first round to 9.6 ms in the
        // last.
        std::this_thread::sleep_for(round * 400us);
        kill(station, SIGKILL);
        awaitKilled(station);

        const int bills = rowsIn("bill");
        ASSERT_GE(bills, before);
        ASSERT_EQ(rowsIn("line"), bills * linesPerBill);
        ASSERT_EQ(rowsIn("note"), bills);
        // Only after the counts above: their reads roll back half-done commits, which SQLite
        // recognises by the super-journal still being there. One left over would end the next
        // round's wait at once.
        for (const QString& leftOver : superJournals())
            QFile::remove(folder.filePath(leftOver));
    }
}

TEST_F(KilledStations, AHalfCommittedSaveIsUndoneByAStationThatSeesTheFolderUnderAnotherPath) {
    // Static, because a lambda used as a plain function pointer cannot capture; each child counts
    // down its own copy.
    static int writesLeft;
    // The first round dies at write 1, the next at write 2, until a save needs fewer writes than
    // that and its bill is stored.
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
        // Declared before `elsewhere`, so that store is closed before the folder moves back, also
        // when an assertion returns early.
        const auto moveBack = qScopeGuard([&] { QDir().rename(mounted, folder.path()); });
        Store elsewhere(shopCatalogue(), mounted);
        const auto rows = [&](const QString& table) { return elsewhere.select("SELECT * FROM " + table).count(); };
        ASSERT_EQ(rows("line"), 2 * rows("bill")) << "killed at write " << writes;
        ASSERT_EQ(rows("note"), rows("bill")) << "killed at write " << writes;
        ASSERT_TRUE(writes > 1 || rows("bill") == 0);
    }
}

TEST_F(KilledStations, AReadOnlyFolderIsSaidToBeSo) {
    constexpr uid_t nobody = 65534;
    const uid_t user = geteuid();
    const auto permissions = QFile::permissions(folder.path());
    const auto restore = qScopeGuard([&] {
        // The user comes back first, since only the owner or the superuser may change the
        // permissions.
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
