// bench [NAME...]: runs the jobs whose names begin with one of the NAMEs, or all of them, and prints for each its
// name, our milliseconds, the reference's, and their ratio. A job that needs a process of its own is run by
// `bench --alone NAME SHOWN`, which runs that one job here and shows it as SHOWN. Where libpq's PGHOST names a server,
// as the test script's own does, each job runs again with its office on that server, its name marked "@pg", followed
// by a row "NAME@pg-trips COUNT LIMIT" of the round trips that one run of ours waits for where the job counts them
// ("-" where no limit is set); and then once more behind a delaying proxy that makes each round trip 2 ms longer, as
// a network does, marked "@pg+2ms", followed by "NAME@pg+2ms-limit MILLISECONDS MOST" where the job has a limit of
// round trips: at most its time on the server without the delay, plus 2 ms for each round trip allowed, and a fifth
// for the noise.

#include "bench/bench.h"
#include "support/delaying_proxy.h"

#include <QApplication>
#include <QProcess>

#include <cstdio>

using namespace nv::bench;
using nv::test::BehindProxy;

namespace {

constexpr char alone[] = "--alone";
constexpr char serverMark[] = "@pg";
constexpr char networkMark[] = "+2ms";
constexpr std::chrono::microseconds oneWay{1000};

/// Runs the job here, prints its rows, and gives its result when it ran.
std::optional<Result> runHere(const QString& name, const Job::Measure& measure) {
    std::optional<Result> result;
    try {
        result = measure();
        std::printf("%-44s %10.2f %10.2f %6.2f\n", qPrintable(name), result->ours, result->reference,
                    result->ours / result->reference);
        if (name.contains(serverMark) && !name.endsWith(networkMark) && result->trips) {
            const RoundTrips& trips = *result->trips;
            std::printf("%-44s %10llu %10s\n", qPrintable(name + "-trips"), trips.count,
                        trips.limit ? qPrintable(QString::number(*trips.limit)) : "-");
        }
        std::fflush(stdout);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(name), error.what());
    }
    removeSampleCopies();
    return result;
}

std::optional<Result> runShown(const QString& name, const QString& shown, const Job::Entry& job) {
    if (job.process == Job::Process::Shared)
        return runHere(shown, job.measure);
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QApplication::applicationFilePath(), {alone, name, shown});
    const bool ran =
        process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return ran ? std::optional(Result{}) : std::nullopt;
}

/// Runs the job on the store that NV_STORE names, and on a server behind the network too.
bool run(const QString& name, const Job::Entry& job) {
    if (qEnvironmentVariable("NV_STORE") != "postgresql")
        return runShown(name, name, job).has_value();
    const QString onServer = name + serverMark;
    const std::optional<Result> direct = runShown(name, onServer, job);
    std::optional<Result> delayed;
    {
        const BehindProxy network(oneWay);
        delayed = runShown(name, onServer + networkMark, job);
    }
    if (!direct || !delayed)
        return false;
    if (!direct->trips || !direct->trips->limit)
        return true;
    const RoundTrips& trips = *direct->trips;
    const double most =
        (direct->ours + 2.0 * static_cast<double>(oneWay.count()) / 1000 * *trips.limit * trips.runs) * 1.2;
    const bool within = delayed->ours <= most && trips.count <= static_cast<qulonglong>(*trips.limit);
    std::printf("%-44s %10.2f %10.2f %s\n", qPrintable(onServer + networkMark + "-limit"), delayed->ours, most,
                within ? "within" : "OVER");
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments().mid(1);
    if (arguments.size() == 3 && arguments[0] == alone) {
        const auto job = Job::all().find(arguments[1]);
        if (job == Job::all().end())
            return 1;
        return runHere(arguments[2], job->second.measure) ? 0 : 1;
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
