#include "bench/bench.h"

#include "platform/os/replace_file.h"
#include "platform/values/error.h"
#include "sample_office/sample_office.h"
#include "support/test_server.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <filesystem>

#include <malloc.h>

namespace nv::bench {
namespace {

QString cacheFolder() {
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../sample-offices");
}

QString copiesFolder() {
    return cacheFolder() + "/copies-" + QString::number(QCoreApplication::applicationPid());
}

/// The copies given. Each has a database of its own on a server, which goes with it.
QStringList& copiesGiven() {
    static QStringList copies;
    return copies;
}

/// Changes with the tables, their indexes and the amount of sample data, as a small office's databases do.
QString sampleVersion() {
    const QTemporaryDir folder;
    makeSampleOffice(folder.path(), 20);
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QFileInfo& file : QDir(folder.filePath("data")).entryInfoList({"*.sqlite"}, QDir::Files, QDir::Name))
        hash.addData(os::readFile(file.filePath()));
    return hash.result().toHex().left(8);
}

} // namespace

std::map<QString, Job::Entry>& Job::all() {
    static std::map<QString, Entry> jobs;
    return jobs;
}

double fastest(const std::function<void()>& work, int runs) {
    qint64 least = std::numeric_limits<qint64>::max();
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        work();
        least = std::min(least, timer.nsecsElapsed());
    }
    return static_cast<double>(least) / 1e6;
}

Result fastestByTurns(const std::function<void()>& ours, const std::function<void()>& reference, int runs) {
    Result result{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    for (int run = 0; run < runs; ++run) {
        result.ours = std::min(result.ours, fastest(ours, 1));
        result.reference = std::min(result.reference, fastest(reference, 1));
    }
    return result;
}

void forgetPeakMemory() {
    malloc_trim(0);
    // Linux resets the peak when "5" is written here.
    QFile clear("/proc/self/clear_refs");
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        throw Error("the peak of memory cannot be reset");
}

double peakMegabytes() {
    const QString status = os::readFile("/proc/self/status");
    // "VmHWM:     61234 kB"
    return status.section("VmHWM:", 1).section("kB", 0, 0).trimmed().toDouble() / 1024;
}

QString sampleOffice(int customers) {
    static const QString version = sampleVersion();
    const QString original = QString("%1/%2-%3").arg(cacheFolder()).arg(customers).arg(version);
    if (!QFileInfo::exists(original)) {
        for (const QFileInfo& outdated : QDir(cacheFolder()).entryInfoList({QString("%1-*").arg(customers)}))
            QDir(outdated.filePath()).removeRecursively();
        os::Replacement replacement;
        makeSampleOffice(replacement.aside(original), customers);
        replacement.commit();
    }
    QDir().mkpath(copiesFolder());
    const QString copy = copiesFolder() + '/' + QString::number(QDir(copiesFolder()).count());
    std::filesystem::copy(original.toStdString(), copy.toStdString(), std::filesystem::copy_options::recursive);
    copiesGiven() << copy;
    return copy;
}

void removeSampleCopies() {
    // A database of the server is named after its folder, which must still be there to be named.
    for (const QString& copy : std::exchange(copiesGiven(), {}))
        test::serverDatabaseFor(copy, true).reset();
    QDir(copiesFolder()).removeRecursively();
}

} // namespace nv::bench
