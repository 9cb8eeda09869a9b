#ifdef _WIN32

#include "platform/os/file_lock.h"

#include <QDeadlineTimer>

#include <thread>
#include <windows.h>

// Windows' byte-range locks belong to a handle and end with the process, as the locks on Linux do, but a lock cannot
// change its mode in place: it is released and taken anew. So that nobody slips in between, every change is made
// while holding a gate: one byte far past any range a caller locks, taken exclusively by whoever changes a lock on
// the file. A lock that was held is then always taken back. The gate is held only for the few calls of such a
// change, so whoever finds it taken waits for it a little, however little patience the caller has: else a station
// that opens while another changes its own shared lock would take that passing change for maintenance.

namespace nv::os {
namespace {

constexpr std::chrono::milliseconds retryInterval{10};
/// Longer than any change of a lock takes, also on a busy machine.
constexpr std::chrono::milliseconds gatePatience{2000};
constexpr quint64 gateOffset = 0xFFFF'FFFF'FFFF'FFF0;
/// Where a range that reaches "to the end of the file" ends: below the gate.
constexpr quint64 endOfRanges = 0x8000'0000'0000'0000;

HANDLE asHandle(qintptr handle) {
    return reinterpret_cast<HANDLE>(handle);
}

OVERLAPPED at(quint64 offset) {
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(offset);
    place.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return place;
}

struct Span {
    quint64 start;
    quint64 length;
};

Span spanOf(ByteRange range) {
    const auto start = static_cast<quint64>(range.start);
    return {start, range.length > 0 ? static_cast<quint64>(range.length) : endOfRanges - start};
}

/// False when somebody else holds a lock in the way; any other failure throws.
bool tryLock(HANDLE handle, Span span, bool exclusive, const QString& path) {
    OVERLAPPED place = at(span.start);
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    if (::LockFileEx(handle, flags, 0, static_cast<DWORD>(span.length), static_cast<DWORD>(span.length >> 32), &place))
        return true;
    const DWORD error = ::GetLastError();
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
        return false;
    throw FileError("無法鎖定檔案", path, qt_error_string(static_cast<int>(error)));
}

void unlock(HANDLE handle, Span span) {
    OVERLAPPED place = at(span.start);
    ::UnlockFileEx(handle, 0, static_cast<DWORD>(span.length), static_cast<DWORD>(span.length >> 32), &place);
}

/// Holds the gate of a file while it lives.
class Gate {
public:
    Gate(HANDLE handle, const QString& path, const QDeadlineTimer& deadline) : handle_(handle) {
        const QDeadlineTimer passing(gatePatience);
        while (!tryLock(handle_, span, true, path)) {
            if (deadline.hasExpired() && passing.hasExpired())
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        held_ = true;
    }
    ~Gate() {
        if (held_)
            unlock(handle_, span);
    }
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;
    bool isHeld() const { return held_; }

private:
    static constexpr Span span{gateOffset, 1};
    HANDLE handle_;
    bool held_ = false;
};

HANDLE openFile(const QString& path, DWORD access) {
    const auto name = reinterpret_cast<const wchar_t*>(path.utf16());
    return ::CreateFileW(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
}

} // namespace

FileLock::FileLock(const QString& path, ByteRange range) : path_(path), range_(range) {
    HANDLE handle = openFile(path, GENERIC_READ | GENERIC_WRITE);
    // A file that may only be read can still take a shared lock.
    if (handle == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_ACCESS_DENIED)
        handle = openFile(path, GENERIC_READ);
    if (handle == INVALID_HANDLE_VALUE)
        throw FileError("無法開啟檔案", path, qt_error_string(static_cast<int>(::GetLastError())));
    handle_ = reinterpret_cast<qintptr>(handle);
}

FileLock::~FileLock() {
    if (handle_ != -1)
        ::CloseHandle(asHandle(handle_));
}

bool FileLock::acquire(LockMode mode, std::chrono::milliseconds patience) {
    const QDeadlineTimer deadline(patience);
    const Span span = spanOf(range_);
    const bool exclusive = mode == LockMode::Exclusive;
    for (;;) {
        if (held_ == mode)
            return true;
        {
            const Gate gate(asHandle(handle_), path_, deadline);
            if (gate.isHeld()) {
                if (held_)
                    unlock(asHandle(handle_), span);
                if (tryLock(asHandle(handle_), span, exclusive, path_)) {
                    held_ = mode;
                    return true;
                }
                // Only a lock that was taken under the gate can be in the way, and none can be while it is held.
                if (held_ && !tryLock(asHandle(handle_), span, *held_ == LockMode::Exclusive, path_))
                    held_.reset();
            }
        }
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(retryInterval);
    }
}

void FileLock::release() {
    if (!held_)
        return;
    const Gate gate(asHandle(handle_), path_, QDeadlineTimer(QDeadlineTimer::Forever));
    unlock(asHandle(handle_), spanOf(range_));
    held_.reset();
}

bool FileLock::isHeldByOthers() const {
    if (held_ == LockMode::Exclusive)
        return false;
    const Span span = spanOf(range_);
    const Gate gate(asHandle(handle_), path_, QDeadlineTimer(QDeadlineTimer::Forever));
    if (held_)
        unlock(asHandle(handle_), span);
    const bool free = tryLock(asHandle(handle_), span, true, path_);
    if (free)
        unlock(asHandle(handle_), span);
    if (held_)
        tryLock(asHandle(handle_), span, false, path_);
    return !free;
}

} // namespace nv::os

#endif
