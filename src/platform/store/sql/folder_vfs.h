#pragma once

#include <QString>
#include <sqlite3.h>

#include <set>
#include <string>

namespace nv::sql {

/// SQLite's own file access, except that journals are always looked for beside the database, and that the writes to
/// a database are noted while another connection copies it (WrittenPages).
///
/// A commit over several databases writes the full paths of its journals into them. Every workstation reaches the
/// shared folder by a path of its own, so after one has died mid-commit, the next would not find those files, take
/// the commit for finished and leave it half written.
class FolderVfs {
public:
    explicit FolderVfs(const QString& database);
    ~FolderVfs();
    FolderVfs(const FolderVfs&) = delete;
    FolderVfs& operator=(const FolderVfs&) = delete;

    const char* name() const { return name_.c_str(); }

private:
    struct Table : sqlite3_vfs {
        FolderVfs* owner;
    };
    struct File;

    static FolderVfs& of(sqlite3_vfs* vfs) { return *static_cast<Table*>(vfs)->owner; }
    const char* relocated(const char* path);
    void forwardFileMethods();

    sqlite3_vfs* system_;
    std::string folder_;
    std::string name_;
    Table table_;
    sqlite3_io_methods methods_{};
    std::set<std::string> paths_; ///< SQLite keeps the name of a file for as long as it is open.
};

} // namespace nv::sql
