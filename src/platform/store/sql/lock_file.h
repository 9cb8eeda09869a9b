#pragma once

#include "platform/os/file_lock.h"
#include "platform/store/engine.h"

#include <map>

namespace nv::sql {

/// The locks of stations on the tables of a data folder: byte-range locks on a file beside the databases, one byte
/// for each table, each row of it and its opening. The system drops those of a station that dies.
class LockFile {
public:
    /// The file in the data folder that carries them. It holds no data and is never replaced or restored.
    static constexpr auto fileName = "tables.lock";

    explicit LockFile(const QString& folder);

    // A failure of the file throws StoreError.
    bool tryHold(std::span<const LockRequest> locks);
    void letGo(std::span<const LockRequest> locks) noexcept;
    void guard(std::span<const LockRequest> locks, const QString& message);
    void endGuards() noexcept { guards_.clear(); }
    bool isInTheWay(std::span<const LockRequest> locks) const;

private:
    struct Held {
        os::FileLock lock;
        int shared = 0;
        int exclusive = 0;

        std::optional<os::LockMode> mode() const;
    };

    static os::ByteRange rangeOf(const TableLock& lock);
    bool take(const LockRequest& request);
    bool tryHoldAll(std::span<const LockRequest> locks);
    void guardAll(std::span<const LockRequest> locks, const QString& message);
    bool isAnyInTheWay(std::span<const LockRequest> locks) const;

    QString path_;
    /// Each lock of this station is an object of its own, one for each byte: a lock in one mode at a time.
    std::map<qint64, Held> held_;
    /// Those of the transaction under way, kept apart from the station's own locks, which they never meet.
    std::map<qint64, std::pair<os::FileLock, LockHold>> guards_;
};

} // namespace nv::sql
