// bench [NAME...]: runs the jobs whose names begin with one of the NAMEs, or all of them, and prints for each its
// name, our milliseconds, the reference's, and their ratio.

#include "bench/bench.h"

#include <QApplication>

#include <cstdio>

using namespace nv::bench;

namespace {

bool run(const QString& name, const Job::Measure& measure) {
    bool succeeded = true;
    try {
        const Result result = measure();
        std::printf("%-32s %10.2f %10.2f %6.2f\n", qPrintable(name), result.ours, result.reference,
                    result.ours / result.reference);
        std::fflush(stdout);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(name), error.what());
        succeeded = false;
    }
    removeSampleCopies();
    return succeeded;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    const QStringList wanted = argc > 1 ? QApplication::arguments().mid(1) : QStringList{""};
    bool succeeded = true;
    for (const QString& beginning : wanted) {
        bool found = false;
        for (const auto& [name, measure] : Job::all()) {
            if (name.startsWith(beginning)) {
                found = true;
                succeeded &= run(name, measure);
            }
        }
        if (!found)
            std::fprintf(stderr, "no job's name begins with %s\n", qPrintable(beginning));
        succeeded &= found;
    }
    return succeeded ? 0 : 1;
}
