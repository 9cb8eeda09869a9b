#include "platform/store/pg/measurer.h"

#include "platform/store/pg/link.h"

#include <libpq-fe.h>

#include <algorithm>

namespace nv::pg {
namespace {

/// Fewer rows than these change no plan, whatever the table's size.
constexpr std::size_t fewestRows = 1000;
/// The share of a table's rows that must have come since it was measured: the server's own daemon waits for as much
/// before it measures a table again, but only a while after.
constexpr double shareOfRows = 0.1;

} // namespace

Measurer::Measurer(ServerAddress address) : address_(std::move(address)) {
    thread_ = std::thread([this] { work(); });
}

Measurer::~Measurer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wanted_.notify_one();
    thread_.join();
}

void Measurer::grew(const QString& table, std::size_t rows) {
    {
        const std::lock_guard lock(mutex_);
        growth_.push_back({table, rows, false});
    }
    wanted_.notify_one();
}

void Measurer::renewed(const QStringList& tables) {
    {
        const std::lock_guard lock(mutex_);
        for (const QString& table : tables)
            growth_.push_back({table, 0, true});
    }
    wanted_.notify_one();
}

void Measurer::awaitRenewed() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !measuringRenewed_ && std::ranges::none_of(growth_, &Growth::renewed); });
}

void Measurer::forgetPending() {
    std::unique_lock lock(mutex_);
    growth_.clear();
    idle_.wait(lock, [this] { return !measuring_; });
}

void Measurer::work() {
    std::unique_ptr<Link> link;
    for (;;) {
        Growth next;
        {
            std::unique_lock lock(mutex_);
            measuring_ = false;
            measuringRenewed_ = false;
            idle_.notify_all();
            wanted_.wait(lock, [this] { return stopping_ || !growth_.empty(); });
            if (stopping_) {
                // The tables of a load are measured still: ended at once after one, the station would leave them to
                // the server's own daemon, and whoever plans on them meanwhile plans without their values.
                std::erase_if(growth_, [](const Growth& growth) { return !growth.renewed; });
                if (growth_.empty())
                    return;
            }
            next = std::move(growth_.front());
            growth_.pop_front();
            measuring_ = true;
            measuringRenewed_ = next.renewed;
        }
        std::size_t& grown = grown_[next.table];
        grown += next.rows;
        if (!next.renewed && grown < fewestRows)
            continue;
        // It only helps the planner: a server that cannot be reached, or refuses, loses the station nothing.
        try {
            if (!link || link->isBroken()) {
                link.reset();
                link = std::make_unique<Link>(address_, Link::Waits::Aside);
            }
            const QString& table = next.table;
            if (!next.renewed) {
                // The server reads a sample of the table's pages, of the same size whatever the table's: it answers
                // within the link's usual bound, for which the station waits when it closes.
                const QString quoted = QString(table).replace('\'', "''");
                // -1 for a table never measured, and rows that its last measure found otherwise.
                const Result found = link->command(
                    QString("SELECT greatest(reltuples, 0)::bigint FROM pg_class WHERE oid = '%1'::regclass")
                        .arg(quoted));
                const double rowsHeld =
                    PQntuples(found.get()) > 0 ? QByteArray(PQgetvalue(found.get(), 0, 0)).toDouble() : 0;
                if (static_cast<double>(grown) < rowsHeld * shareOfRows)
                    continue;
            }
            link->command("ANALYZE " + table);
            grown = 0;
        } catch (const StoreError& error) {
            qWarning("%s", error.what());
            // A server that cannot be reached would make a scan, or the station's end, wait out every table of the
            // load in turn: the rest are left to the server's own daemon.
            if (next.renewed) {
                const std::lock_guard lock(mutex_);
                std::erase_if(growth_, [](const Growth& growth) { return growth.renewed; });
            }
        }
    }
}

} // namespace nv::pg
