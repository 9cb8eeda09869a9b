#include "platform/os/replace_file.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStorageInfo>

#include <condition_variable>
#include <mutex>
#include <ranges>
#include <stop_token>
#include <thread>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace nv::os {

FileError writeFailure(const QString& path, const QString& reason) {
    // A disk with less than a block left is full, for whoever wrote to it last.
    constexpr qint64 fullBelow = 64 * 1024;
    // The disk is that of the nearest folder that exists on the way up.
    QString folder = QFileInfo(path).absolutePath();
    for (QString above = QFileInfo(folder).absolutePath(); !QFileInfo::exists(folder) && above != folder;
         above = QFileInfo(folder).absolutePath())
        folder = above;
    const QStorageInfo disk(folder);
    const bool isFull = disk.isValid() && disk.bytesAvailable() < fullBelow;
    return FileError("無法寫入檔案", path, isFull ? QString("磁碟已滿") : reason);
}

namespace {

[[noreturn]] void failToWrite(const QString& path, const QString& reason) {
    throw writeFailure(path, reason);
}

QString unusedNameBeside(const QString& target) {
    const QFileInfo info(target);
    return info.path() + "/~" + QString::number(QRandomGenerator::system()->generate64(), 36) + '-' + info.fileName();
}

void erase(const QString& path) {
    if (QFileInfo(path).isDir())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

QString lastError() {
#ifdef _WIN32
    return qt_error_string(static_cast<int>(::GetLastError()));
#else
    return qt_error_string(errno);
#endif
}

#ifdef _WIN32
const wchar_t* wide(const QString& path) {
    return reinterpret_cast<const wchar_t*>(path.utf16());
}
#endif

bool sync(const QString& path) {
#ifdef _WIN32
    // Windows cannot flush a folder; a rename made with write-through is on the disk when it returns.
    if (QFileInfo(path).isDir())
        return true;
    const HANDLE handle = ::CreateFileW(wide(QDir::toNativeSeparators(path)), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool synced = ::FlushFileBuffers(handle);
    ::CloseHandle(handle);
    return synced;
#else
    const int handle = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (handle < 0)
        return false;
    // Some network file systems cannot sync a folder.
    const bool synced = ::fsync(handle) == 0 || errno == EINVAL;
    ::close(handle);
    return synced;
#endif
}

bool syncTree(const QString& path) {
    if (QFileInfo(path).isDir()) {
        const auto entries = QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks;
        for (const QFileInfo& entry : QDir(path).entryInfoList(entries))
            if (!syncTree(entry.filePath()))
                return false;
    }
    return sync(path);
}

#ifdef _WIN32
/// How long a station waits for another that holds a file for a moment while it replaces or reads it.
constexpr std::chrono::milliseconds momentaryUse{1000};

bool isHeldForAMoment(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION;
}

/// A handle that reads a file as on Linux: another station may replace the file meanwhile, and one that is replacing it
/// this moment is waited for. -1, with the system's error, when it cannot be opened.
int sharedHandle(const QString& path) {
    const QDeadlineTimer patience(momentaryUse);
    for (;;) {
        const HANDLE handle = ::CreateFileW(wide(QDir::toNativeSeparators(path)), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            const int descriptor = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY);
            if (descriptor < 0)
                ::CloseHandle(handle);
            return descriptor;
        }
        if (::GetLastError() != ERROR_SHARING_VIOLATION || patience.hasExpired())
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
#endif

bool rename(const QString& from, const QString& to) {
#ifdef _WIN32
    // A file that another station reads or replaces this moment cannot be replaced until it is done.
    const QDeadlineTimer patience(momentaryUse);
    for (;;) {
        if (::MoveFileExW(wide(QDir::toNativeSeparators(from)), wide(QDir::toNativeSeparators(to)),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return true;
        const DWORD error = ::GetLastError();
        if (!isHeldForAMoment(error) || !QFileInfo::exists(to) || patience.hasExpired()) {
            ::SetLastError(error);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
#else
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

} // namespace

void openToRead(QFile& file) {
#ifdef _WIN32
    // What the program carries within itself is Qt's to open.
    if (!file.fileName().startsWith(':')) {
        const int handle = sharedHandle(file.fileName());
        if (handle < 0)
            throw FileError("無法開啟檔案", file.fileName(), lastError());
        if (file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
            return;
        ::_close(handle);
        throw FileError("無法開啟檔案", file.fileName(), file.errorString());
    }
#endif
    if (!file.open(QIODevice::ReadOnly))
        throw FileError("無法開啟檔案", file.fileName(), file.errorString());
}

namespace {

/// Renames that are taken back unless they are kept.
class Renames {
public:
    ~Renames() {
        for (const auto& [from, to] : std::views::reverse(done_))
            rename(to, from);
    }
    void make(const QString& from, const QString& to, const QString& target) {
        if (!rename(from, to))
            failToWrite(target, lastError());
        done_.emplace_back(from, to);
    }
    void keep() { done_.clear(); }

private:
    std::vector<std::pair<QString, QString>> done_;
};

} // namespace

QByteArray readFile(const QString& path) {
    QFile file(path);
    openToRead(file);
    const QByteArray content = file.readAll();
    if (file.error() != QFile::NoError)
        throw FileError("無法讀取檔案", path, file.errorString());
    return content;
}

void replaceFile(const QString& path, QByteArrayView content) {
    Replacement replacement;
    QFile file(replacement.aside(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        file.write(content.data(), content.size()) != content.size() || !file.flush())
        failToWrite(path, file.errorString());
    file.close();
    replacement.commit();
}

void replaceFile(const QString& path, const std::function<void(const PieceWriter& write)>& produce) {
    Replacement replacement;
    QFile file(replacement.aside(path));
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        failToWrite(path, file.errorString());
    {
        // Its last flush is over before the file is closed.
        WriteBehind behind(file);
        qint64 written = 0;
        produce([&](QByteArrayView piece) {
            if (file.write(piece.data(), piece.size()) != piece.size())
                failToWrite(path, file.errorString());
            written += piece.size();
            behind.written(written);
        });
    }
    if (!file.flush())
        failToWrite(path, file.errorString());
    file.close();
    replacement.commit();
}

void syncToDisk(QFile& file) {
    if (!file.flush())
        failToWrite(file.fileName(), file.errorString());
#ifdef _WIN32
    if (!::FlushFileBuffers(reinterpret_cast<HANDLE>(::_get_osfhandle(file.handle()))))
#else
    if (::fsync(file.handle()) != 0)
#endif
        failToWrite(file.fileName(), lastError());
}

/// Flushes the file each time it is asked, one flush at a time: an ask while one runs is taken up after it.
struct WriteBehind::Flusher {
    explicit Flusher(int handle)
        : handle(handle), thread([this](const std::stop_token& stop) {
              std::unique_lock lock(mutex);
              for (;;) {
                  asked.wait(lock, stop, [&] { return wanted; });
                  if (stop.stop_requested())
                      return;
                  wanted = false;
                  lock.unlock();
#ifdef _WIN32
                  ::FlushFileBuffers(reinterpret_cast<HANDLE>(::_get_osfhandle(this->handle)));
#else
                  ::fdatasync(this->handle);
#endif
                  lock.lock();
              }
          }) {
    }

    void ask() {
        const std::scoped_lock lock(mutex);
        wanted = true;
        asked.notify_all();
    }

    const int handle;
    std::mutex mutex;
    std::condition_variable_any asked;
    bool wanted = false;
    std::jthread thread;
};

WriteBehind::WriteBehind(QFile& file, qint64 lag) : file_(file), lag_(lag) {}

WriteBehind::~WriteBehind() = default;

void WriteBehind::written(qint64 end) {
    if (end - flushed_ < lag_ || !file_.flush())
        return;
    if (!flusher_)
        flusher_ = std::make_unique<Flusher>(file_.handle());
    flusher_->ask();
    flushed_ = end;
}

void renameFile(const QString& from, const QString& to) {
    if (!rename(from, to))
        throw FileError("無法移動檔案", from, lastError());
}

void intoFolder(const QString& folder, const std::function<void()>& make) {
    const bool isNew = !QFileInfo::exists(folder);
    try {
        make();
    } catch (...) {
        if (isNew)
            QDir().rmdir(folder);
        throw;
    }
}

void keepCopy(const QString& from, const QString& to) {
    if (!QDir().mkpath(QFileInfo(to).path()))
        failToWrite(to, "無法建立資料夾");
#ifdef _WIN32
    const bool linked =
        ::CreateHardLinkW(wide(QDir::toNativeSeparators(to)), wide(QDir::toNativeSeparators(from)), nullptr);
#else
    const bool linked = ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
    if (linked) {
        if (!sync(QFileInfo(to).path()))
            failToWrite(to, lastError());
        return;
    }
    // A disk without second names, such as FAT or some shares, or `to` on another disk.
    Replacement copy;
    if (QFile file(from); !file.copy(copy.aside(to)))
        failToWrite(to, file.errorString());
    copy.commit();
}

Replacement::~Replacement() {
    for (const Entry& entry : entries_)
        if (!entry.fresh.isEmpty())
            erase(entry.fresh);
}

QString Replacement::aside(const QString& target) {
    // A link stays a link: what it points to is replaced. Only a link of the file system: a Windows shortcut is a
    // file of its own, which is replaced itself and not the program that it starts.
    const QFileInfo info(QDir::cleanPath(target));
    const QString real = info.isSymbolicLink() ? info.symLinkTarget() : info.absoluteFilePath();
    if (!QDir().mkpath(QFileInfo(real).path()))
        failToWrite(target, "無法建立資料夾");
    return entries_.emplace_back(Entry{real, unusedNameBeside(real)}).fresh;
}

void Replacement::remove(const QString& target) {
    entries_.push_back({QDir::cleanPath(target), {}});
}

void Replacement::commit() {
    for (const auto& [target, fresh] : entries_) {
        if (fresh.isEmpty())
            continue;
        if (!syncTree(fresh))
            failToWrite(target, lastError());
        if (QFileInfo(target).isDir() && !QFileInfo(fresh).isDir())
            failToWrite(target, "目標是資料夾");
        if (QFileInfo(target).isFile() && QFileInfo(fresh).isFile())
            QFile::setPermissions(fresh, QFile::permissions(target));
    }

    Renames renames;
    QStringList superseded;
    for (const Entry& entry : entries_) {
        // Nothing can fail after the last file, so it is swapped in one step and is never absent.
        const bool inOneStep = &entry == &entries_.back() && QFileInfo(entry.fresh).isFile();
        if (!inOneStep && QFileInfo::exists(entry.target))
            renames.make(entry.target, superseded.emplace_back(unusedNameBeside(entry.target)), entry.target);
        if (!entry.fresh.isEmpty())
            renames.make(entry.fresh, entry.target, entry.target);
    }
    renames.keep();

    for (const Entry& entry : entries_)
        sync(QFileInfo(entry.target).path());
    entries_.clear();
    for (const QString& old : superseded)
        erase(old);
}

} // namespace nv::os
