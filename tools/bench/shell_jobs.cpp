#include "bench/bench.h"
#include "platform/values/error.h"
#include "support/office.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

namespace nv::bench {
namespace {

constexpr int customers = 100'000;
constexpr int longestStart = 30'000;

/// The most round trips to the server from the start to the painted panel.
constexpr int startTrips = 20;

struct Started {
    double milliseconds = 0;
    qulonglong trips = 0; ///< What the program waited for from its server; none on files.
};

/// Milliseconds from starting `program` in `folder` to its line that the first panel has been painted. The program
/// ends by itself after it; its ending is not timed.
Started startToPanel(const QString& program, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("NV_QUIT_ON_PANEL", "1");
    process.setProcessEnvironment(environment);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(QCoreApplication::applicationDirPath() + '/' + program, QStringList{});
    while (!process.canReadLine() && process.waitForReadyRead(longestStart)) {
    }
    const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const QByteArray said = process.readLine().trimmed();
    if (!process.waitForFinished(longestStart) || process.exitCode() != 0 || said != "panel painted")
        throw Error(QString("%1 did not show its panel and end: %2").arg(program, QString::fromUtf8(said)));
    const QByteArray trips = process.readLine().trimmed();
    return {elapsed, trips.startsWith("round trips ") ? trips.mid(12).toULongLong() : 0};
}

/// The real program, from its start in an office of 100,000 customers to its desktop panel's first paint, against a
/// bare Qt program from its start to the first paint of its empty MDI window. Both are processes of their own, on the
/// same platform plugin as this one.
const Job start("start-100k-to-panel", [] {
    const QString office = sampleOffice(customers);
    // On a server the office's databases are loaded there first, and its settings name it.
    { const test::Office loaded(office); }
    qulonglong trips = 0;
    Result result = fastestByTurns([&] { trips = startToPanel("nverp_qz", office).trips; },
                                   [&] { startToPanel("empty-mdi-window", office); }, 9);
    result.trips = RoundTrips{trips, startTrips};
    return result;
});

} // namespace
} // namespace nv::bench
