/*
 * Turns requests for tables, rows and openings into offsets in one file and locks the byte at each
 * through os::FileLock. Two maps keyed by that offset share the file: held_ counts what this
 * station keeps until letGo(), guards_ has what lasts until endGuards(). A tryHold() that is
 * refused one lock gives back those it took before it, while guard() and isInTheWay() pass over
 * bytes that held_ has already. The public calls that may throw go through reported(), which turns
 * a FileError into a StoreError.
 */
#include "platform/store/sql/lock_file.h"

#include <QDir>

namespace nv::sql {
namespace {

os::LockMode modeOf(LockHold hold) {
    return hold == LockHold::Shared ? os::LockMode::Shared : os::LockMode::Exclusive;
}

/// A failure of the lock file as the store reports its own.
template <typename Work>
auto reported(Work work) {
    try {
        return work();
    } catch (const FileError& error) {
        throw StoreError("無法使用資料夾,請檢查它是否為唯讀: " + error.message(), QString::fromUtf8(error.what()));
    }
}

} // namespace

// Every station must get the same number for a table, or their locks would fall on different bytes
// and never meet. The name is lowered first, so Bill and BILL give one number.
quint32 lockNumberOf(const QString& table) {
    quint32 hash = 2166136261u;
    for (const char c : table.toLower().toUtf8()) {
        hash ^= static_cast<quint8>(c);
        hash *= 16777619u;
    }
    return hash;
}

LockFile::LockFile(const QString& folder) : path_(QDir(folder).filePath(fileName)) {}

std::optional<os::LockMode> LockFile::Held::mode() const {
    // Exclusive outranks shared: two shared holds and one exclusive make the byte exclusive.
    if (exclusive > 0)
        return os::LockMode::Exclusive;
    if (shared > 0)
        return os::LockMode::Shared;
    return std::nullopt;
}

os::ByteRange LockFile::rangeOf(const TableLock& lock) {
    // Each table has 2^33 bytes: the whole table at the first, its rows by id after it, its opening at 2^32.
    constexpr qint64 tableBits = 30, rowBits = 32;
    // For table number 5 the base is 5 * 2^33 = 42949672960; row 7 then locks byte 42949672967,
    // and the opening byte 47244640256.
    const qint64 base = static_cast<qint64>(lockNumberOf(lock.table) & ((1u << tableBits) - 1)) << (rowBits + 1);
    const qint64 part = lock.part == TableLock::open ? (qint64(1) << rowBits) : (lock.part & 0xFFFFFFFF);
    return {base + part, 1};
}

bool LockFile::take(const LockRequest& request) {
    const os::ByteRange range = rangeOf(request.first);
    auto place = held_.find(range.start);
    if (place == held_.end())
        place = held_.emplace(range.start, Held{os::FileLock(path_, range)}).first;
    Held& held = place->second;
    const std::optional<os::LockMode> before = held.mode();
    (request.second == LockHold::Shared ? held.shared : held.exclusive) += 1;
    // The file is asked only when the counts change the mode; a second shared hold just raises its
    // count. A refusal takes the count back and removes an entry that was new.
    if (held.mode() != before && !held.lock.acquire(*held.mode())) {
        (request.second == LockHold::Shared ? held.shared : held.exclusive) -= 1;
        if (!before)
            held_.erase(place);
        return false;
    }
    return true;
}

bool LockFile::tryHold(std::span<const LockRequest> locks) {
    return reported([&] { return tryHoldAll(locks); });
}

bool LockFile::tryHoldAll(std::span<const LockRequest> locks) {
    for (std::size_t taken = 0; taken < locks.size(); ++taken) {
        if (!take(locks[taken])) {
            letGo(locks.first(taken));
            return false;
        }
    }
    return true;
}

void LockFile::letGo(std::span<const LockRequest> locks) noexcept {
    for (const auto& [lock, hold] : locks) {
        const auto place = held_.find(rangeOf(lock).start);
        if (place == held_.end())
            continue;
        Held& held = place->second;
        int& count = hold == LockHold::Shared ? held.shared : held.exclusive;
        count = std::max(0, count - 1);
        // When the last exclusive hold goes and shared ones remain, the lock is lowered to shared.
        // This function is noexcept, so a failing file is only logged.
        try {
            if (!held.mode())
                held_.erase(place);
            else if (held.mode() == os::LockMode::Shared)
                std::ignore = held.lock.acquire(os::LockMode::Shared);
        } catch (const FileError& error) {
            qWarning("%s", error.what());
        }
    }
}

void LockFile::guard(std::span<const LockRequest> locks, const QString& message) {
    reported([&] { guardAll(locks, message); });
}

void LockFile::guardAll(std::span<const LockRequest> locks, const QString& message) {
    for (const auto& [lock, hold] : locks) {
        const os::ByteRange range = rangeOf(lock);
        // What this station holds itself keeps the others off already.
        if (held_.contains(range.start))
            continue;
        auto place = guards_.find(range.start);
        // An exclusive guard covers both kinds of request, a shared one only another shared.
        // Otherwise the same lock object is asked for the stronger mode.
        if (place != guards_.end() && (place->second.second == LockHold::Exclusive || hold == LockHold::Shared))
            continue;
        const bool isNew = place == guards_.end();
        if (isNew)
            place = guards_.emplace(range.start, std::pair{os::FileLock(path_, range), hold}).first;
        // When one guard is refused, those taken earlier in the loop stay in guards_ until
        // endGuards().
        if (!place->second.first.acquire(modeOf(hold))) {
            if (isNew)
                guards_.erase(place);
            throw HeldLockError(message, {locks.begin(), locks.end()});
        }
        place->second.second = hold;
    }
}

bool LockFile::isInTheWay(std::span<const LockRequest> locks) const {
    return reported([&] { return isAnyInTheWay(locks); });
}

bool LockFile::isAnyInTheWay(std::span<const LockRequest> locks) const {
    for (const auto& [lock, hold] : locks) {
        if (held_.contains(rangeOf(lock).start))
            continue;
        os::FileLock probe(path_, rangeOf(lock));
        if (!probe.acquire(modeOf(hold)))
            return true;
    }
    return false;
}

} // namespace nv::sql
