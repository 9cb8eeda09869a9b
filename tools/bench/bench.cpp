#include "bench/bench.h"

#include "platform/os/replace_file.h"
#include "platform/store/store.h"
#include "platform/values/error.h"
#include "sample_office/sample_office.h"
#include "schema/schema.h"
#include "support/test_server.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <filesystem>

#include <malloc.h>

namespace nv::bench {
namespace {

/// Several builds may share the offices, which take a while to make at a million customers and 6 GB of disk.
QString cacheFolder() {
    const QString named = qEnvironmentVariable("NV_BENCH_OFFICES");
    return QDir::cleanPath(named.isEmpty() ? QCoreApplication::applicationDirPath() + "/../sample-offices" : named);
}

QString copiesFolder() {
    return cacheFolder() + "/copies-" + QString::number(QCoreApplication::applicationPid());
}

/// The copies given. Each has a database of its own on a server, which goes with it.
QStringList& copiesGiven() {
    static QStringList copies;
    return copies;
}

/// A new folder for a job, which removeSampleCopies() takes away.
QString newCopyFolder() {
    QDir().mkpath(copiesFolder());
    return copiesFolder() + '/' + QString::number(QDir(copiesFolder()).count());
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

/// The kept sample office of that many customers, made when absent. An office made by `sample-office` of this
/// build may stand there under the same name, or a link to one: its tables are the same.
QString originalOffice(int customers) {
    static const QString version = sampleVersion();
    const QString original = QString("%1/%2-%3").arg(cacheFolder()).arg(customers).arg(version);
    if (!QFileInfo::exists(original)) {
        for (const QFileInfo& outdated : QDir(cacheFolder()).entryInfoList({QString("%1-*").arg(customers)})) {
            // Its database on the server goes too: 18 GB at a million customers.
            test::serverDatabaseFor(outdated.filePath(), true).reset();
            // A link is removed, never what it links to.
            std::filesystem::remove_all(outdated.filePath().toStdString());
        }
        os::Replacement replacement;
        makeSampleOffice(replacement.aside(original), customers);
        replacement.commit();
    }
    return original;
}

QString sampleOffice(int customers) {
    const QString original = originalOffice(customers);
    const QString copy = newCopyFolder();
    std::filesystem::copy(original.toStdString(), copy.toStdString(), std::filesystem::copy_options::recursive);
    copiesGiven() << copy;
    // Put on the disk before the job: otherwise the system writes the copy out while the job runs, gigabytes at a
    // million customers, and a commit of the job waits for that as for no work of its own.
    for (QDirIterator files(copy, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); files.hasNext();) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadWrite))
            os::syncToDisk(file);
    }
    return copy;
}

SharedOffice sharedSampleOffice(int customers) {
    const QString original = originalOffice(customers);
    const QString data = QDir(original).filePath("data");
    const QString folder = newCopyFolder();
    QDir().mkpath(folder);
    // The settings and pictures are small, and the job's own to change.
    for (const QFileInfo& entry : QDir(original).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        if (entry.fileName() != "data")
            std::filesystem::copy(entry.filePath().toStdString(), QDir(folder).filePath(entry.fileName()).toStdString(),
                                  std::filesystem::copy_options::recursive);
    std::filesystem::create_directory_symlink(QFileInfo(data).canonicalFilePath().toStdString(),
                                              QDir(folder).filePath("data").toStdString());
    // The original's folder names its database, so that every job and every run finds the same one.
    return {folder, test::keptServerDatabaseFor(original, [&](const ServerAddress& server) {
                Store(officeCatalogue(), data, server).replaceWithFiles(data);
            })};
}

QString keptSampleFile(int customers, const QString& name, const std::function<void(const QString&)>& make) {
    // Named as the office is, so that it goes with an outdated office and is made again from the new one.
    const QString path = originalOffice(customers) + '-' + name;
    if (!QFileInfo::exists(path))
        make(path);
    return path;
}

void removeSampleCopies() {
    // A database of the server is named after its folder, which must still be there to be named.
    for (const QString& copy : std::exchange(copiesGiven(), {}))
        test::serverDatabaseFor(copy, true).reset();
    // A shared office's data folder is a link, which goes without what it links to.
    std::filesystem::remove_all(copiesFolder().toStdString());
}

} // namespace nv::bench
