// take-locks PATH shared|exclusive ROUNDS: a station that waits for a line on its input and then, ROUNDS times,
// opens PATH, takes its lock at once as a station opening its data does, asks whether others hold it, and lets it
// go. It prints "taken" or "refused" for each round.

#include "platform/os/file_lock.h"

#include <QCoreApplication>

#include <iostream>

int main(int argc, char** argv) {
    using namespace nv::os;
    const QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    const LockMode mode = arguments.at(2) == "exclusive" ? LockMode::Exclusive : LockMode::Shared;
    std::cout << "ready" << std::endl;
    std::cin.get();
    for (int round = arguments.at(3).toInt(); round > 0; --round) {
        FileLock lock(arguments.at(1));
        if (!lock.acquire(mode)) {
            std::cout << "refused\n";
            continue;
        }
        std::ignore = lock.isHeldByOthers();
        lock.release();
        std::cout << "taken\n";
    }
}
