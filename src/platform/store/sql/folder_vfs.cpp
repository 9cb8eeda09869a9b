#include "platform/store/sql/folder_vfs.h"

#include "platform/store/sql/written_pages.h"

#include <QFileInfo>

#include <memory>
#include <new>

namespace nv::sql {
namespace {

/// As SQLite will name it: with every link resolved.
std::string folderOf(const QString& database) {
    const QFileInfo file(database);
    const QString folder = file.exists() ? file.canonicalPath() : QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.toStdString() + '/';
}

} // namespace

/// SQLite's own file, and for a database what its writes are noted in while a copy of it is being made.
struct FolderVfs::File {
    sqlite3_file base;
    sqlite3_file* own = nullptr;                 ///< SQLite's own, in the room behind this.
    QString database;                            ///< Empty for every other file.
    bool looked = false;                         ///< Whether the list was looked for since the write lock was taken.
    std::vector<std::unique_ptr<QFile>> written; ///< The lists of the copies being made, while the write lock is held.

    static File& of(sqlite3_file* file) { return *reinterpret_cast<File*>(file); }
    /// The room that this takes before SQLite's own file, so that that is aligned as the system's allocation is.
    static int room();

    const sqlite3_io_methods& methods() const { return *own->pMethods; }

    /// A database's writes are only made under its write lock, which no copy's read shares: the lists are looked for
    /// once the lock is taken, and a copy that begins later reads what this write made. Lists that cannot be opened
    /// are passed by: their copies then find a commit that was not noted, and begin again.
    int lock(int level) {
        const int result = methods().xLock(own, level);
        if (result == SQLITE_OK && level == SQLITE_LOCK_EXCLUSIVE && !database.isEmpty() && !looked) {
            looked = true;
            try {
                written = WrittenPages::openToNote(database);
            } catch (const std::exception&) {
                written.clear();
            }
        }
        return result;
    }

    int unlock(int level) {
        if (level < SQLITE_LOCK_EXCLUSIVE) {
            written.clear();
            looked = false;
        }
        return methods().xUnlock(own, level);
    }

    int write(const void* data, int length, sqlite3_int64 offset) {
        try {
            for (const std::unique_ptr<QFile>& list : written)
                WrittenPages::note(*list, offset, data, length);
        } catch (const std::exception&) {
            return SQLITE_IOERR_WRITE;
        }
        return methods().xWrite(own, data, length, offset);
    }
};

int FolderVfs::File::room() {
    constexpr auto alignment = alignof(std::max_align_t);
    return static_cast<int>((sizeof(File) + alignment - 1) / alignment * alignment);
}

FolderVfs::FolderVfs(const QString& database)
    : system_(sqlite3_vfs_find(nullptr)), folder_(folderOf(database)),
      name_("folder-" + std::to_string(reinterpret_cast<quintptr>(this))), table_{*system_, this} {
    table_.zName = name();
    table_.szOsFile = File::room() + system_->szOsFile;
    table_.xOpen = [](sqlite3_vfs* vfs, const char* path, sqlite3_file* file, int flags, int* openedAs) {
        FolderVfs& self = of(vfs);
        const char* own = flags & SQLITE_OPEN_SUPER_JOURNAL ? self.relocated(path) : path;
        File& opened = *new (file) File;
        opened.own = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + File::room());
        opened.own->pMethods = nullptr;
        const int result = self.system_->xOpen(self.system_, own, opened.own, flags, openedAs);
        if (result != SQLITE_OK || !opened.own->pMethods) {
            // SQLite closes only a file whose methods are set.
            const sqlite3_io_methods* methods = opened.own->pMethods;
            opened.~File();
            file->pMethods = nullptr;
            if (methods)
                methods->xClose(reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + File::room()));
            return result;
        }
        if (flags & SQLITE_OPEN_MAIN_DB && path)
            opened.database = QString::fromUtf8(path);
        file->pMethods = &self.methods_;
        return result;
    };
    table_.xAccess = [](sqlite3_vfs* vfs, const char* path, int question, int* answer) {
        FolderVfs& self = of(vfs);
        return self.system_->xAccess(self.system_, self.relocated(path), question, answer);
    };
    table_.xDelete = [](sqlite3_vfs* vfs, const char* path, int syncFolder) {
        FolderVfs& self = of(vfs);
        return self.system_->xDelete(self.system_, self.relocated(path), syncFolder);
    };
    forwardFileMethods();
    sqlite3_vfs_register(&table_, 0);
}

void FolderVfs::forwardFileMethods() {
    // Every call goes to SQLite's own file, but the locks and writes of a database, which the list may need.
    methods_.iVersion = 3;
    methods_.xClose = [](sqlite3_file* file) {
        File& self = File::of(file);
        sqlite3_file* own = self.own;
        self.~File();
        return own->pMethods->xClose(own);
    };
    methods_.xRead = [](sqlite3_file* file, void* data, int length, sqlite3_int64 offset) {
        File& self = File::of(file);
        return self.methods().xRead(self.own, data, length, offset);
    };
    methods_.xWrite = [](sqlite3_file* file, const void* data, int length, sqlite3_int64 offset) {
        return File::of(file).write(data, length, offset);
    };
    methods_.xTruncate = [](sqlite3_file* file, sqlite3_int64 size) {
        File& self = File::of(file);
        return self.methods().xTruncate(self.own, size);
    };
    methods_.xSync = [](sqlite3_file* file, int flags) {
        File& self = File::of(file);
        return self.methods().xSync(self.own, flags);
    };
    methods_.xFileSize = [](sqlite3_file* file, sqlite3_int64* size) {
        File& self = File::of(file);
        return self.methods().xFileSize(self.own, size);
    };
    methods_.xLock = [](sqlite3_file* file, int level) { return File::of(file).lock(level); };
    methods_.xUnlock = [](sqlite3_file* file, int level) { return File::of(file).unlock(level); };
    methods_.xCheckReservedLock = [](sqlite3_file* file, int* held) {
        File& self = File::of(file);
        return self.methods().xCheckReservedLock(self.own, held);
    };
    methods_.xFileControl = [](sqlite3_file* file, int operation, void* argument) {
        File& self = File::of(file);
        return self.methods().xFileControl(self.own, operation, argument);
    };
    methods_.xSectorSize = [](sqlite3_file* file) {
        File& self = File::of(file);
        return self.methods().xSectorSize(self.own);
    };
    methods_.xDeviceCharacteristics = [](sqlite3_file* file) {
        File& self = File::of(file);
        return self.methods().xDeviceCharacteristics(self.own);
    };
    // A rollback journal shares no memory and maps no file; these only pass on what SQLite's own file does.
    methods_.xShmMap = [](sqlite3_file* file, int region, int size, int extend, void volatile** memory) {
        File& self = File::of(file);
        if (self.methods().iVersion < 2 || !self.methods().xShmMap)
            return SQLITE_IOERR_SHMMAP;
        return self.methods().xShmMap(self.own, region, size, extend, memory);
    };
    methods_.xShmLock = [](sqlite3_file* file, int offset, int count, int flags) {
        File& self = File::of(file);
        if (self.methods().iVersion < 2 || !self.methods().xShmLock)
            return SQLITE_IOERR_SHMLOCK;
        return self.methods().xShmLock(self.own, offset, count, flags);
    };
    methods_.xShmBarrier = [](sqlite3_file* file) {
        File& self = File::of(file);
        if (self.methods().iVersion >= 2 && self.methods().xShmBarrier)
            self.methods().xShmBarrier(self.own);
    };
    methods_.xShmUnmap = [](sqlite3_file* file, int remove) {
        File& self = File::of(file);
        if (self.methods().iVersion < 2 || !self.methods().xShmUnmap)
            return SQLITE_OK;
        return self.methods().xShmUnmap(self.own, remove);
    };
    methods_.xFetch = [](sqlite3_file* file, sqlite3_int64 offset, int length, void** mapped) {
        File& self = File::of(file);
        if (self.methods().iVersion < 3 || !self.methods().xFetch) {
            *mapped = nullptr;
            return SQLITE_OK;
        }
        return self.methods().xFetch(self.own, offset, length, mapped);
    };
    methods_.xUnfetch = [](sqlite3_file* file, sqlite3_int64 offset, void* mapped) {
        File& self = File::of(file);
        if (self.methods().iVersion < 3 || !self.methods().xUnfetch)
            return SQLITE_OK;
        return self.methods().xUnfetch(self.own, offset, mapped);
    };
}

FolderVfs::~FolderVfs() {
    sqlite3_vfs_unregister(&table_);
}

const char* FolderVfs::relocated(const char* path) {
    const std::string_view written = path;
    const std::string_view file = written.substr(written.find_last_of("/\\") + 1);
    const bool isJournal = file.ends_with("-journal") || file.find("-mj") != std::string_view::npos;
    if (!isJournal || written.starts_with(folder_))
        return path;
    // SQLite's file names end in two zeros.
    return paths_.insert(folder_ + std::string(file) + '\0').first->c_str();
}

} // namespace nv::sql
