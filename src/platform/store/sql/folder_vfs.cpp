#include "platform/store/sql/folder_vfs.h"

#include <QFileInfo>

namespace nv::sql {
namespace {

/// As SQLite will name it: with every link resolved.
std::string folderOf(const QString& database) {
    const QFileInfo file(database);
    const QString folder = file.exists() ? file.canonicalPath() : QFileInfo(file.absolutePath()).canonicalFilePath();
    return folder.toStdString() + '/';
}

} // namespace

FolderVfs::FolderVfs(const QString& database)
    : system_(sqlite3_vfs_find(nullptr)), folder_(folderOf(database)),
      name_("folder-" + std::to_string(reinterpret_cast<quintptr>(this))), table_{*system_, this} {
    table_.zName = name();
    table_.xOpen = [](sqlite3_vfs* vfs, const char* path, sqlite3_file* file, int flags, int* openedAs) {
        FolderVfs& self = of(vfs);
        const char* own = flags & SQLITE_OPEN_SUPER_JOURNAL ? self.relocated(path) : path;
        return self.system_->xOpen(self.system_, own, file, flags, openedAs);
    };
    table_.xAccess = [](sqlite3_vfs* vfs, const char* path, int question, int* answer) {
        FolderVfs& self = of(vfs);
        return self.system_->xAccess(self.system_, self.relocated(path), question, answer);
    };
    table_.xDelete = [](sqlite3_vfs* vfs, const char* path, int syncFolder) {
        FolderVfs& self = of(vfs);
        return self.system_->xDelete(self.system_, self.relocated(path), syncFolder);
    };
    sqlite3_vfs_register(&table_, 0);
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
