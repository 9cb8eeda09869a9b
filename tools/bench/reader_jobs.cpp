// A clerk's save while another station reads the whole office: no reader may hold up a save for more than a moment.

#include "bench/bench.h"
#include "platform/store/store.h"
#include "support/clerk.h"
#include "support/office.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <exception>
#include <thread>

#include <unistd.h>

namespace nv::bench {
namespace {

/// A clerk's rhythm: one save, then this long at the form before the next.
constexpr auto betweenSaves = std::chrono::milliseconds(500);

/// The milliseconds of the slowest of the saves that a clerk at another station makes while `reading` runs here,
/// one every half second, each changing one customer's short name and committing, as the customer form's save does;
/// with no `reading`, of as many saves alone.
double slowestSave(test::Office& office, const std::function<void()>& reading, int alone = 0) {
    std::atomic<bool> done = false;
    std::atomic<int> saves = 0;
    int refused = 0;
    double slowest = 0;
    std::jthread clerk([&] {
        Store own(office.store().catalogue(), office.store().folder(), office.store().server());
        const std::optional<Row> first = own.selectFirst("SELECT rid FROM ctm ORDER BY rid");
        for (int made = 0; reading ? !done : made < alone; ++made) {
            QElapsedTimer timer;
            timer.start();
            try {
                Transaction transaction(own);
                own.execute("UPDATE ctm SET shortname = ? WHERE rid = ?",
                            {QString("存%1").arg(made % 100), first->id()});
                transaction.commit();
            } catch (const LockError&) {
                // Refused after the lock's patience, as the clerk is told; the wait still counts.
                ++refused;
            }
            slowest = std::max(slowest, static_cast<double>(timer.nsecsElapsed()) / 1e6);
            ++saves;
            std::this_thread::sleep_for(betweenSaves);
        }
    });
    if (reading) {
        // The clerk's first save is its own.
        while (saves == 0)
            QThread::msleep(1);
        reading();
        done = true;
    }
    clerk.join();
    std::printf("    (%d saves, %d refused, the slowest %.2f ms)\n", saves.load(), refused, slowest);
    return slowest;
}

/// The slowest save while this station does `work` in a copy of the sample office of that many customers, against
/// the slowest of as many saves alone.
Result whileDoing(int customers, const char* what, const std::function<void(test::Office&)>& work) {
    test::Office office(sampleOffice(customers));
    int saves = 0;
    const double slowest = slowestSave(office, [&] {
        QElapsedTimer timer;
        timer.start();
        work(office);
        saves = static_cast<int>(timer.elapsed() / betweenSaves.count()) + 1;
        std::printf("    (%s %lld ms)\n", what, timer.elapsed());
    });
    // What the work left for the disk to write is put there first: the saves alone would otherwise wait for it, and
    // be measured slower than they are.
    QElapsedTimer settling;
    settling.start();
    ::sync();
    std::printf("    (the disk settled in %lld ms)\n", settling.elapsed());
    return Result{slowest, slowestSave(office, {}, saves)};
}

/// A backup of the whole office. Its folder goes once the saves beside it have been timed: its removal, gigabytes at
/// a million customers, is no work of the backup's.
Result whileBackingUp(int customers) {
    const QTemporaryDir backup;
    return whileDoing(customers, "the backup", [&](test::Office& office) { office.store().snapshot(backup.path()); });
}

/// Two backups of the whole office at once, the other one by a second station.
Result whileTwoBackUp(int customers) {
    const QTemporaryDir backup, other;
    return whileDoing(customers, "the two backups", [&](test::Office& office) {
        std::exception_ptr failed;
        {
            std::jthread second([&] {
                try {
                    Store station(office.store().catalogue(), office.store().folder(), office.store().server());
                    station.snapshot(other.path());
                } catch (...) {
                    failed = std::current_exception();
                }
            });
            office.store().snapshot(backup.path());
        }
        if (failed)
            std::rethrow_exception(failed);
    });
}

/// The whole customer list previewed.
Result whileListing(int customers) {
    return whileDoing(customers, "the list", [](test::Office& office) {
        test::Clerk clerk(office);
        clerk.open("pctm").press("prvbtn");
        clerk.window("ctmcho").press("okbtn");
        if (office.printout().pageCount() < 2)
            throw Error("the list has fewer than two pages");
    });
}

const Job backup100k("save-while-backing-up-100k", [] { return whileBackingUp(100'000); });
const Job backup1m("save-while-backing-up-1m", [] { return whileBackingUp(1'000'000); });
const Job twoBackups100k("save-while-two-back-up-100k", [] { return whileTwoBackUp(100'000); });
const Job twoBackups1m("save-while-two-back-up-1m", [] { return whileTwoBackUp(1'000'000); });
const Job list100k("save-while-listing-100k", [] { return whileListing(100'000); });
const Job list1m("save-while-listing-1m", [] { return whileListing(1'000'000); });

} // namespace
} // namespace nv::bench
