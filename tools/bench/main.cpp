// bench [NAME...]: runs the jobs whose names begin with one of the NAMEs, or all of them, and prints for each its
// name, our milliseconds, the reference's, and their ratio. A job that needs a process of its own is run by
// `bench --alone NAME`, which runs that one job here. Where libpq's PGHOST names a server, as the test script's own
// does, each job runs again with its office on that server, its name marked "@pg".

#include "bench/bench.h"

#include <QApplication>
#include <QProcess>

#include <cstdio>

using namespace nv::bench;

namespace {

constexpr char alone[] = "--alone";

bool runHere(const QString& name, const Job::Measure& measure) {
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

constexpr char serverMark[] = "@pg";

bool run(const QString& name, const Job::Entry& job) {
    if (job.process == Job::Process::Shared)
        return runHere(name + (qEnvironmentVariable("NV_STORE") == "postgresql" ? serverMark : ""), job.measure);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QApplication::applicationFilePath(), {alone, name});
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.size() == 2 && arguments[0] == alone) {
        const auto job = Job::all().find(arguments[1]);
        if (job == Job::all().end())
            return 1;
        const QString shown = job->first + (qEnvironmentVariable("NV_STORE") == "postgresql" ? serverMark : "");
        return runHere(shown, job->second.measure) ? 0 : 1;
    }
    QStringList stores{"sqlite"};
    if (!qEnvironmentVariableIsEmpty("PGHOST"))
        stores << "postgresql";
    const QStringList wanted = arguments.isEmpty() ? QStringList{""} : arguments;
    bool succeeded = true;
    for (const QString& beginning : wanted) {
        bool found = false;
        for (const auto& [name, job] : Job::all()) {
            if (!name.startsWith(beginning))
                continue;
            found = true;
            for (const QString& store : stores) {
                qputenv("NV_STORE", store.toUtf8());
                succeeded &= run(name, job);
            }
        }
        if (!found)
            std::fprintf(stderr, "no job's name begins with %s\n", qPrintable(beginning));
        succeeded &= found;
    }
    return succeeded ? 0 : 1;
}
