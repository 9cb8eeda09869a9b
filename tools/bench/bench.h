#pragma once

// Benchmarks. Each job times something of ours against a reference that does the same work bare, or on less data.
// A folder adds one file of jobs here:
//
//     const Job nameSearch("ctm-name-search", [] {
//         test::Office office(sampleOffice(100'000));
//         return Result{fastest([&] { ... }), fastest([&] { ... })};
//     });

#include "support/test_server.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>

namespace nv::bench {

/// The answers from the database server that one run of ours waits for, on a server. Over a network each costs
/// the time there and back.
struct RoundTrips {
    qulonglong count = 0;
    /// The most that one run may wait for; nothing where none is set.
    std::optional<int> limit;
    /// How many runs the job's milliseconds hold.
    int runs = 1;
};

/// Milliseconds, unless the job's name gives another unit.
struct Result {
    double ours = 0;
    double reference = 0;
    /// Given by the jobs of a clerk's steps.
    std::optional<RoundTrips> trips;
};

class Job {
public:
    using Measure = std::function<Result()>;
    /// A job that measures the memory of the whole process runs in a process of its own, which no other job has
    /// grown before it.
    enum class Process { Shared, Own };
    struct Entry {
        Measure measure;
        Process process;
    };

    Job(const QString& name, Measure measure, Process process = Process::Shared) {
        all().emplace(name, Entry{std::move(measure), process});
    }
    static std::map<QString, Entry>& all();
};

/// The milliseconds of the quickest of `runs` runs, which is the one least disturbed by other work.
double fastest(const std::function<void()>& work, int runs = 5);
/// The same for two pieces of work, run by turns, so that a spell of other work on the machine slows both alike.
Result fastestByTurns(const std::function<void()>& ours, const std::function<void()>& reference, int runs = 7);

/// The round trips to the database server that one run of `work` waits for; none on SQLite.
using test::roundTripsOf;

/// Lowers the process's peak of resident memory to what it holds now, after giving back what it has freed.
void forgetPeakMemory();
/// The peak of the process's resident memory, in megabytes.
double peakMegabytes();

/// A working folder with the sample office of that many customers. It is the job's own, to change as it likes, and
/// goes when the job ends. The original is kept beside the program, or in the folder that NV_BENCH_OFFICES names,
/// until the office's tables change.
QString sampleOffice(int customers);

/// The sample office of that many customers for a job that reads it and changes no row: a working folder of the
/// job's own, which goes when the job ends, on the kept original's data, read where they lie. On files its data
/// folder is a link to the original's; on a server its settings name the original's database there, loaded once and
/// kept for later runs. An office of a million customers is neither copied nor loaded again for each job.
struct SharedOffice {
    QString folder;
    std::shared_ptr<test::ServerDatabase> database; ///< Nothing on files.
};
SharedOffice sharedSampleOffice(int customers);
/// A file made from the sample office of that many customers and kept beside it under `name`, so that a file that
/// takes long to make is made once: `make` writes it at the path given, wholly or not at all, when it is absent.
QString keptSampleFile(int customers, const QString& name, const std::function<void(const QString&)>& make);
/// Removes the folders that sampleOffice() has given.
void removeSampleCopies();

} // namespace nv::bench
