#pragma once

#include "platform/os/file_error.h"

#include <chrono>
#include <optional>

namespace nv::os {

enum class LockMode { Shared, Exclusive };

struct ByteRange {
    qint64 start = 0;
    qint64 length = 0; ///< 0: to the end of the file, however far it grows.
};

/// An advisory lock on a file or a part of it. It belongs to this object, so two of them exclude each other within
/// one process too, and the system releases it when the process dies.
///
///     FileLock lock(path);
///     if (!lock.acquire(LockMode::Exclusive, 5s)) ...
class FileLock {
public:
    /// Opens the file, making it when it is absent, and holds no lock yet. Throws FileError.
    explicit FileLock(const QString& path, ByteRange range = {});
    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;

    /// Takes the lock, or changes the mode of the one held, trying for as long as `patience`. False when another
    /// holder is in the way; what was held before is then still held. Any other failure throws FileError.
    [[nodiscard]] bool acquire(LockMode mode, std::chrono::milliseconds patience = {});
    void release();
    /// Whether anybody else holds a lock of either mode on the range.
    bool isHeldByOthers() const;

private:
    QString path_;
    ByteRange range_;
    qintptr handle_ = -1; ///< A file descriptor, or a Windows handle.
    std::optional<LockMode> held_;
};

} // namespace nv::os
