#pragma once

#include "platform/store/server_address.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace nv::pg {

/// Has the server measure a table for its plans (ANALYZE) once what it holds has changed enough to matter, on a
/// connection of its own and in a thread of its own, so that no step of the clerk waits for it. Measuring a table of
/// millions of rows takes the server most of a second, against milliseconds for the save that grew it. The measures
/// of tables made afresh are taken before this station plans a scan on them, and before it ends.
class Measurer {
public:
    explicit Measurer(ServerAddress address);
    ~Measurer();
    Measurer(const Measurer&) = delete;
    Measurer& operator=(const Measurer&) = delete;

    /// Notes, without waiting for anything, that a committed transaction stored `rows` rows in the table, named
    /// with its schema.
    void grew(const QString& table, std::size_t rows);
    /// Has every one of the tables measured, without waiting for anything: tables made afresh, such as those of a
    /// load, which the server plans as it finds them until they are measured.
    void renewed(const QStringList& tables);
    /// Returns once the tables of every `renewed()` are measured, or their measures have failed: a statement planned
    /// before then would be planned without them, and a list over a million rows so planned can run for many minutes.
    void awaitRenewed();
    /// Forgets the measures that are still to come and waits for the one under way, if any: before the tables are
    /// dropped, which would otherwise wait for it.
    void forgetPending();

private:
    void work();

    /// A table, the rows that it grew by, and whether it is to be measured however few they are.
    struct Growth {
        QString table;
        std::size_t rows = 0;
        bool renewed = false;
    };

    ServerAddress address_;
    std::mutex mutex_;
    std::condition_variable wanted_;
    std::condition_variable idle_;
    std::deque<Growth> growth_;
    bool measuring_ = false;
    bool measuringRenewed_ = false; ///< The measure under way is one of `renewed()`'s.
    bool stopping_ = false;
    /// The rows stored in each table since it was last measured here; only the thread reads it.
    std::map<QString, std::size_t> grown_;
    std::thread thread_;
};

} // namespace nv::pg
