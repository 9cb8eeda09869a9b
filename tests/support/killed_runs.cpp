/*
 * Does work on an office in the child process of a GoogleTest death test, which ends by
 * dieAtOnce(), so its Office is never destroyed. One function times the work and hands the number
 * back through a file, since the child's memory is lost to the test; the other kills the child
 * during or after the work, then opens the office here.
 */
#include "support/killed_runs.h"

#include "platform/os/replace_file.h"
#include "support/processes.h"

#include <QDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <thread>

namespace nv::test {

qint64 millisecondsInAChild(const QString& folder, const std::shared_ptr<ServerDatabase>& database,
                            const OfficeWork& work) {
    const QString lasting = QDir(folder).filePath("lasting.txt");
    const auto timed = [&] {
        Office child(folder, database);
        QElapsedTimer clock;
        clock.start();
        work(child);
        os::replaceFile(lasting, QByteArray::number(clock.elapsed()));
        dieAtOnce();
    };
    EXPECT_EXIT(timed(), diedAtOnce(), "");
    // A measured 7 gives 20 and 350 stays 350; a text that is no number reads as 0 and gives 20.
    return std::max<qint64>(os::readFile(lasting).toLongLong(), 20);
}

std::unique_ptr<Office> startAfterAKilledChild(const QString& folder, const std::shared_ptr<ServerDatabase>& database,
                                               const OfficeWork& work, std::optional<std::chrono::microseconds> delay) {
    const auto untilKilled = [&] {
        Office child(folder, database);
        // The thread kills the process wherever the work then stands; work that ends sooner meets
        // the dieAtOnce() after it.
        if (delay)
            std::thread([delay] {
                std::this_thread::sleep_for(*delay);
                dieAtOnce();
            }).detach();
        work(child);
        dieAtOnce();
    };
    EXPECT_EXIT(untilKilled(), diedAtOnce(), "");
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            return std::make_unique<Office>(folder, database);
        } catch (const StoreError&) {
            // Tries again every 50 milliseconds; after 10 seconds the store's error goes on to the
            // test.
            if (waited.elapsed() > 10'000)
                throw;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

} // namespace nv::test
