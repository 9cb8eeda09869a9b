// The backup of a whole office, which must cost about a copy of it, in memory that does not grow with the office.

#include "bench/bench.h"
#include "platform/store/database_file.h"
#include "platform/store/pg/definitions.h"
#include "platform/store/pg/link.h"
#include "platform/store/sql/text.h"
#include "platform/store/store.h"
#include "schema/copy_back.h"
#include "shell/rules/data_copies.h"
#include "shell/rules/database_upkeep.h"
#include "support/office.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace nv::bench {
namespace {

/// The milliseconds of the quicker of `runs` backups of the sample office of that many customers, each into a folder
/// of its own. A backup changes no row, so the kept office is read where it lies. Measured once for each size in each
/// kind of store.
double backupTime(int customers, int runs) {
    static std::map<std::pair<QString, int>, double> measured;
    const std::pair key(qEnvironmentVariable("NV_STORE") + qEnvironmentVariable("PGPORT"), customers);
    if (const auto known = measured.find(key); known != measured.end())
        return known->second;
    const SharedOffice shared = sharedSampleOffice(customers);
    test::Office office(shared.folder, shared.database);
    const double least = fastest(
        [&] {
            const QTemporaryDir backup;
            office.store().snapshot(backup.path());
        },
        runs);
    return measured.emplace(key, least).first->second;
}

/// A backup no more than linear: ten or a hundred times the office, against ten or a hundred times the time.
const Job backup100k("backup-100k-vs-10k", [] { return Result{backupTime(100'000, 3), 10 * backupTime(10'000, 3)}; });
const Job backup1m("backup-1m-vs-10k", [] { return Result{backupTime(1'000'000, 1), 100 * backupTime(10'000, 3)}; });

/// The peak of memory of a backup, counted from the opened office: a table at a time, a batch of rows at a time.
Result backupMegabytes(int customers) {
    constexpr double limit = 150;
    const SharedOffice shared = sharedSampleOffice(customers);
    test::Office office(shared.folder, shared.database);
    forgetPeakMemory();
    const QTemporaryDir backup;
    office.store().snapshot(backup.path());
    return Result{peakMegabytes(), limit};
}

const Job memory10k(
    "backup-10k-megabytes", [] { return backupMegabytes(10'000); }, Job::Process::Own);
const Job memory100k(
    "backup-100k-megabytes", [] { return backupMegabytes(100'000); }, Job::Process::Own);
const Job memory1m(
    "backup-1m-megabytes", [] { return backupMegabytes(1'000'000); }, Job::Process::Own);

/// The simplest load of the backup's files into a server: into bare tables of schemas of their own, each table's
/// rows as the files give them by plain COPYs of a few megabytes, each statement its own transaction, and then the
/// same indexes as the office's. No value is checked, no copy is kept of what the office held, nothing is measured
/// for the planner. Each run loads into schemas named by its number, which go when the job ends, outside its time.
void bareLoad(const ServerAddress& server, const Catalogue& catalogue, const QString& folder, int run) {
    constexpr qsizetype bytesCopied = 16 << 20;
    pg::Link link(server);
    const pg::Link::Patience patience(link, std::chrono::hours(1));
    for (const DatabaseDefinition& database : catalogue.databases) {
        const QString schema = QString("bare%1_%2").arg(run).arg(pg::schemaOf(database));
        link.command("CREATE SCHEMA " + sql::quoted(schema));
        DatabaseFile file(Store::fileOf(database, folder));
        for (const TableDefinition& table : database.tables) {
            link.command(pg::bareTableCreation(schema, table));
            if (!file.hasTable(table.name))
                continue;
            QString copying;
            QByteArray data;
            const auto flush = [&] {
                if (!data.isEmpty())
                    link.copyIn(copying, data);
                data.clear();
            };
            file.scan(table.name, [&](const Row& row) {
                if (copying.isEmpty()) {
                    QStringList names{"rid"};
                    for (const Field& field : row.columns())
                        names << sql::quoted(field.name);
                    copying = QString("COPY %1.%2 (%3) FROM STDIN")
                                  .arg(sql::quoted(schema), sql::quoted(table.name), names.join(", "));
                }
                data += QByteArray::number(row.id());
                for (int at = 0; at < row.columns().count(); ++at) {
                    data += '\t';
                    pg::appendCopied(data, row.at(at));
                }
                data += '\n';
                if (data.size() >= bytesCopied)
                    flush();
                return true;
            });
            flush();
            for (const pg::ServerIndex& index : pg::indexesOf(schema, table))
                link.command(index.creation);
        }
    }
}

void dropBareLoads(const ServerAddress& server, const Catalogue& catalogue, int runs) {
    pg::Link link(server);
    link.command("SET client_min_messages = warning");
    for (int run = 0; run < runs; ++run)
        for (const DatabaseDefinition& database : catalogue.databases)
            link.command(QString("DROP SCHEMA IF EXISTS %1 CASCADE")
                             .arg(sql::quoted(QString("bare%1_%2").arg(run).arg(pg::schemaOf(database)))));
}

/// A restore of the sample office from its backup in `bak`, against its floor. On files that is a bare copy of the
/// backup's database files, whereas the restore copies the backup and checks every page, index and value once; on a
/// server, the simplest load of the same files (bareLoad()), whereas the restore also keeps a copy of what it
/// replaces and checks every value. Each restore keeps what it replaces in a dated folder of `bak`, which goes
/// before the next run. On a server its round trips are counted: the copy of what it replaces and the load, which
/// do not grow with the rows.
Result restoreTime(int customers, int runs) {
    test::Office office(sampleOffice(customers));
    backUpData(office.station(), {"data", "bak"});
    const QString bak = office.station().path("bak");
    const auto ours = [&] {
        const QString kept = restoreData(office.station(), {"bak", "data"});
        QDir(kept).removeRecursively();
    };
    const std::optional<ServerAddress>& server = office.store().server();
    const Catalogue& catalogue = office.store().catalogue();
    // On the same disk as the restore's copy.
    const QString copies = office.station().path("copies");
    int loads = 0;
    const auto copy = [&] {
        if (server) {
            bareLoad(*server, catalogue, bak, loads++);
            return;
        }
        QDir(copies).removeRecursively();
        QDir().mkpath(copies);
        for (const DatabaseDefinition& database : catalogue.databases)
            QFile::copy(Store::fileOf(database, bak), Store::fileOf(database, copies));
    };
    qulonglong trips = 0;
    const auto counted = [&] { trips += roundTripsOf(ours); };
    Result result = fastestByTurns(counted, copy, runs);
    if (server)
        dropBareLoads(*server, catalogue, loads);
    result.trips = RoundTrips{trips / static_cast<qulonglong>(runs), {}, 1};
    return result;
}

const Job restore10k("restore-10k-vs-copy", [] { return restoreTime(10'000, 3); });
const Job restore100k("restore-100k-vs-copy", [] { return restoreTime(100'000, 3); });
const Job restore1m("restore-1m-vs-copy", [] { return restoreTime(1'000'000, 1); });

/// The bytes of every file in `folder` and below.
qint64 bytesIn(const QString& folder) {
    qint64 bytes = 0;
    for (QDirIterator entries(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); entries.hasNext();)
        bytes += entries.nextFileInfo().size();
    return bytes;
}

/// The most disk that a restore of the sample office takes beside the office and its backup, in megabytes, against
/// the size of the databases that it replaces: their copy in `bak` is all that it should need.
Result restoreMegabytes(int customers) {
    test::Office office(sampleOffice(customers));
    backUpData(office.station(), {"data", "bak"});
    const QString folder = office.folder();
    const qint64 before = bytesIn(folder);
    std::atomic<qint64> most = before;
    std::atomic<bool> done = false;
    std::thread watch([&] {
        while (!done) {
            most = std::max<qint64>(most, bytesIn(folder));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    restoreData(office.station(), {"bak", "data"});
    done = true;
    watch.join();
    constexpr double megabyte = 1 << 20;
    qint64 replaced = 0;
    for (const DatabaseDefinition& database : office.store().catalogue().databases)
        replaced += QFileInfo(Store::fileOf(database, office.station().path("bak"))).size();
    return Result{static_cast<double>(most - before) / megabyte, static_cast<double>(replaced) / megabyte};
}

const Job disk100k("restore-100k-disk-megabytes", [] { return restoreMegabytes(100'000); });
const Job disk1m("restore-1m-disk-megabytes", [] { return restoreMegabytes(1'000'000); });

/// The milliseconds of packing a copy of the sample office and building its indexes afresh, as the upkeep of the
/// databases does.
double reindexAndPackTime(int customers) {
    test::Office office(sampleOffice(customers));
    QElapsedTimer timer;
    timer.start();
    office.store().pack();
    office.store().reindex();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

/// Upkeep no more than linear: ten times the office against ten times the time.
const Job reindex100k("reindex-and-pack-100k-vs-10k", [] {
    return Result{reindexAndPackTime(100'000), 10 * reindexAndPackTime(10'000)};
});
const Job reindex1m("reindex-and-pack-1m-vs-100k", [] {
    return Result{reindexAndPackTime(1'000'000), 10 * reindexAndPackTime(100'000)};
});

/// A structure update's copy of every row of the sample office into new databases, from a backup of it, against
/// the backup itself. The kept office is only read.
Result structureUpdateAt(int customers) {
    const SharedOffice shared = sharedSampleOffice(customers);
    test::Office office(shared.folder, shared.database);
    const QTemporaryDir backup;
    const double snapshot = fastest([&] { office.store().snapshot(backup.path()); }, 1);
    const QTemporaryDir data;
    return Result{fastest([&] { copyBack(data.path(), backup.path(), {}); }, 1), snapshot};
}

/// The whole structure update of a copy of the sample office from its own data folder, as a clerk starts it: its
/// dated copy in `bak`, then every row copied into new databases, and on a server the tables loaded again; against
/// one backup of the same office.
Result wholeStructureUpdateAt(int customers) {
    test::Office office(sampleOffice(customers));
    const QTemporaryDir backup;
    const double snapshot = fastest([&] { office.store().snapshot(backup.path()); }, 1);
    QElapsedTimer timer;
    timer.start();
    if (!updateStructure(office.station(), UpkeepField(office.store().folder())))
        throw std::runtime_error("the structure update was not made");
    return Result{static_cast<double>(timer.nsecsElapsed()) / 1e6, snapshot};
}

const Job structure100k("structure-update-100k-vs-backup", [] { return structureUpdateAt(100'000); });
const Job wholeStructure100k("structure-update-whole-100k-vs-backup", [] { return wholeStructureUpdateAt(100'000); });
const Job wholeStructure1m("structure-update-whole-1m-vs-backup", [] { return wholeStructureUpdateAt(1'000'000); });
const Job structure1m("structure-update-1m-vs-backup", [] { return structureUpdateAt(1'000'000); });

} // namespace
} // namespace nv::bench
