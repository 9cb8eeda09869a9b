/*
 * Moves lock objects on every platform and implements the locking itself for Linux, with fcntl
 * locks that belong to the open file description. The descriptor opened by the constructor carries
 * the lock, so closing it in the destructor also ends the lock.
 */
#include "platform/os/file_lock.h"

#include <utility>

namespace nv::os {

// The source is left with handle -1, so its destructor closes nothing.
FileLock::FileLock(FileLock&& other) noexcept
    : path_(std::move(other.path_)), range_(other.range_), handle_(std::exchange(other.handle_, -1)),
      held_(std::exchange(other.held_, std::nullopt)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    // Swapping hands this object's former file to the other one, whose destructor closes it.
    std::swap(path_, other.path_);
    std::swap(range_, other.range_);
    std::swap(handle_, other.handle_);
    std::swap(held_, other.held_);
    return *this;
}

} // namespace nv::os

// The rest is Linux's; Windows has its own in file_lock_windows.cpp.
#ifndef _WIN32

#include <QDeadlineTimer>
#include <QFile>

#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace nv::os {
namespace {

constexpr std::chrono::milliseconds retryInterval{10};

struct flock request(short type, ByteRange range) {
    // Zeroed because the F_OFD commands require l_pid to be 0.
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = range.start;
    lock.l_len = range.length;
    return lock;
}

[[noreturn]] void failToLock(const QString& path) {
    throw FileError("無法鎖定檔案", path, qt_error_string(errno));
}

} // namespace

FileLock::FileLock(const QString& path, ByteRange range) : path_(path), range_(range) {
    const QByteArray name = QFile::encodeName(path);
    // Without O_CLOEXEC a program started from here would inherit the descriptor and could keep
    // the lock alive after this object is gone.
    handle_ = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // A file that may only be read can still take a shared lock.
    if (handle_ < 0 && (errno == EACCES || errno == EROFS) && QFile::exists(path))
        handle_ = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (handle_ < 0)
        throw FileError("無法開啟檔案", path, qt_error_string(errno));
}

FileLock::~FileLock() {
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
}

bool FileLock::acquire(LockMode mode, std::chrono::milliseconds patience) {
    const QDeadlineTimer deadline(patience);
    // The kernel converts a held lock in place, so a refused attempt leaves the old one standing.
    auto lock = request(mode == LockMode::Shared ? F_RDLCK : F_WRLCK, range_);
    while (::fcntl(static_cast<int>(handle_), F_OFD_SETLK, &lock) != 0) {
        if (errno != EAGAIN && errno != EACCES && errno != EINTR)
            failToLock(path_);
        // Checked after an attempt, so zero patience still tries once. With 25 ms the tries come
        // at about 0, 10, 20 and 30 ms.
        if (deadline.hasExpired())
            return false;
        std::this_thread::sleep_for(retryInterval);
    }
    return true;
}

void FileLock::release() {
    auto lock = request(F_UNLCK, range_);
    ::fcntl(static_cast<int>(handle_), F_OFD_SETLK, &lock);
}

bool FileLock::isHeldByOthers() const {
    // A write lock conflicts with both modes, so asking for one finds any holder. The query takes
    // nothing and ignores this object's own lock; the kernel sets the type to F_UNLCK when nobody
    // is in the way.
    auto lock = request(F_WRLCK, range_);
    if (::fcntl(static_cast<int>(handle_), F_OFD_GETLK, &lock) != 0)
        failToLock(path_);
    return lock.l_type != F_UNLCK;
}

} // namespace nv::os

#endif
