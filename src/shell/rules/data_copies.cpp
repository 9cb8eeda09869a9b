#include "shell/rules/data_copies.h"

#include "core/station.h"
#include "platform/os/paths.h"
#include "platform/os/replace_file.h"
#include "platform/store/presence.h"
#include "schema/copy_back.h"
#include "schema/staged_databases.h"
#include "shell/rules/database_upkeep.h"

#include <QDir>

namespace nv {
namespace {

enum class Direction { Backup, Restore };

/// The messages of one of the two windows.
struct Wording {
    QString sourceMissing;
    QString targetMissing;
    QString inUse; ///< Follows the folder whose data are in use.
};

Wording wordingOf(Direction direction) {
    if (direction == Direction::Backup)
        return {"W 資料庫來源目錄不存在，請先建立", "W 資料庫存放目錄不存在，請先建立",
                "資料被暫用，請確定其他人都退出系統"};
    return {"W 資料庫存放目錄不存在，請先建立", "W 資料庫還原目錄不存在，請先建立",
            "資料被暫用，請確定其他人都退出系統"};
}

/// The real folder of a typed one; empty when nothing was typed.
QString folderOf(Station& station, const QString& typed) {
    const QString trimmed = typed.trimmed();
    return trimmed.isEmpty() ? QString() : QDir::cleanPath(station.path(trimmed));
}

bool isSameFolder(const QString& one, const QString& other) {
    return QFileInfo(one).canonicalFilePath() == QFileInfo(other).canonicalFilePath();
}

/// The two folders, each checked as the windows check them. Throws Refusal.
DataFolders checkedFolders(Station& station, const DataFolders& typed, Direction direction) {
    const Wording wording = wordingOf(direction);
    const DataFolders folders{folderOf(station, typed.source), folderOf(station, typed.target)};
    if (folders.source.isEmpty() || folders.target.isEmpty())
        throw Refusal("W 目錄不可為空白，請輸入");
    if (!QFileInfo(folders.source).isDir())
        throw Refusal(wording.sourceMissing);
    if (!QFileInfo(folders.target).isDir())
        throw Refusal(wording.targetMissing);
    // A copy onto itself would leave nothing to go back to.
    if (isSameFolder(folders.source, folders.target))
        throw Refusal("W 來源目錄與存放目錄不可相同，請重新輸入");
    return folders;
}

/// The databases of a folder, opened to be copied; the station's own store when it is the station's data folder.
class SourceData {
public:
    SourceData(Station& station, const QString& folder, const QString& typed) {
        if (isSameFolder(folder, station.store().folder())) {
            store_ = &station.store();
            return;
        }
        try {
            opened_.emplace(station.store().catalogue(), folder);
        } catch (const Error& failure) {
            throw Refusal("W " + typed.trimmed() + " 內沒有完整的資料庫，未作任何變更。\n" + failure.message());
        }
        store_ = &*opened_;
    }

    Store& store() const { return *store_; }
    /// Whether these are the databases that the station works in.
    bool isStoreInUse() const { return !opened_; }

private:
    std::optional<Store> opened_;
    Store* store_ = nullptr;
};

QString settingsFileIn(const QString& folder) {
    return QDir(folder).filePath(Settings::fileName);
}

/// Puts a copy of the settings file `from` at `to`, wholly or not at all; nothing when there is none to copy.
void copySettingsFile(const QString& from, const QString& to) {
    if (QFileInfo(from).isFile())
        os::replaceFile(to, os::readFile(from));
}

/// Runs a copy and turns what stops it into the message of the window, naming the folder as typed.
template <typename Work>
void reportingFailures(const QString& typed, Direction direction, Work work) {
    try {
        work();
    } catch (const Refusal&) {
        throw;
    } catch (const Error& failure) {
        const QString kind = direction == Direction::Backup ? "S " : "W ";
        throw Refusal(kind + typed.trimmed() + wordingOf(direction).inUse + "\n" + failure.message());
    }
}

/// What a folder holds for a restore, found and checked before anything changes.
struct Backup {
    QString databases; ///< The folder itself, or its `data`, where the weekday backup keeps them.
    std::unique_ptr<SourceData> source;
    std::optional<SettingsFile> settings; ///< Nothing when the folder has none: the working folder's stays.
    bool isOfPresentStructure = true;     ///< Otherwise the rows are brought into this version's structure.
};

/// Whether `folder` holds every database, in any case of their names.
bool holdsDatabases(const Catalogue& catalogue, const QString& folder) {
    return std::ranges::all_of(catalogue.databases, [&](const DatabaseDefinition& database) {
        return os::existingPath(QFileInfo(Store::fileOf(database, folder)).fileName(), folder).has_value();
    });
}

/// The databases of a backup folder: in it, or in its `data`, as the weekday backup keeps them beside the settings.
QString databaseFolderIn(const Catalogue& catalogue, const QString& folder) {
    if (holdsDatabases(catalogue, folder))
        return folder;
    const auto data = os::existingPath("data", folder);
    return data && holdsDatabases(catalogue, *data) ? *data : folder;
}

/// The settings file of a backup folder, read whole. Throws Refusal when it is there but cannot be read.
std::optional<SettingsFile> settingsIn(const QString& folder, const QString& typed) {
    const auto path = os::existingPath(Settings::fileName, folder);
    if (!path || !QFileInfo(*path).isFile())
        return std::nullopt;
    try {
        return SettingsFile::read(*path);
    } catch (const Error& failure) {
        throw Refusal("W " + typed.trimmed() + " 內的系統參數檔無法讀取，未作任何變更。\n" + failure.message());
    }
}

/// Everything that the restore needs of its source, checked. Throws Refusal, naming the cause.
Backup checkedBackup(Station& station, const DataFolders& folders, const QString& typed) {
    Backup backup;
    backup.databases = databaseFolderIn(station.store().catalogue(), folders.source);
    if (isSameFolder(backup.databases, folders.target))
        throw Refusal("W 來源目錄與存放目錄不可相同，請重新輸入");
    backup.source = std::make_unique<SourceData>(station, backup.databases, typed);
    backup.settings = settingsIn(folders.source, typed);
    try {
        backup.isOfPresentStructure = backup.source->isStoreInUse() || hasPresentStructure(backup.databases);
    } catch (const Error& failure) {
        throw Refusal("W " + typed.trimmed() + " 內沒有完整的資料庫，未作任何變更。\n" + failure.message());
    }
    return backup;
}

Refusal inUse(const QString& typed, const Error& failure) {
    return Refusal("W " + typed.trimmed() + wordingOf(Direction::Restore).inUse + "\n" + failure.message());
}

/// Keeps every other station out, or says that one is in, naming the folder as typed.
template <typename Place>
ExclusiveUse aloneIn(Place& place, const QString& typed) {
    try {
        return ExclusiveUse(place);
    } catch (const StoreError& failure) {
        throw inUse(typed, failure);
    }
}

/// This station's mark on a folder that is not its own data folder, or a refusal while another station is alone in it.
Presence presenceIn(const QString& folder, const QString& typed) {
    try {
        return Presence(folder);
    } catch (const StoreError& failure) {
        throw inUse(typed, failure);
    }
}

/// Copies the databases that `folder` holds, which a restore is about to replace, into a dated folder in `bak`, whole
/// or not at all, and gives its path; nothing when the folder holds none. No store may have them open.
QString keepCopyOf(Station& station, const QString& folder) {
    QStringList files;
    for (const DatabaseDefinition& database : station.store().catalogue().databases)
        if (const QString file = Store::fileOf(database, folder); QFileInfo(file).isFile())
            files << file;
    if (files.isEmpty())
        return {};
    const QString dated = datedBackupFolder(station);
    os::Replacement replacement;
    const QString copy = replacement.aside(dated);
    if (!QDir().mkpath(copy))
        throw FileError("無法建立資料夾", dated);
    for (const QString& file : files) {
        if (QFile original(file); !original.copy(QDir(copy).filePath(QFileInfo(file).fileName())))
            throw FileError("無法寫入檔案", QDir(dated).filePath(QFileInfo(file).fileName()), original.errorString());
    }
    replacement.commit();
    return dated;
}

} // namespace

QString datedBackupFolder(Station& station) {
    const QDir bak(station.path("bak"));
    QString dated = bak.filePath(station.now().toString("yyyyMMdd_HHmmss"));
    for (int again = 2; QFileInfo::exists(dated); ++again)
        dated = bak.filePath(station.now().toString("yyyyMMdd_HHmmss_") + QString::number(again));
    return dated;
}

void backUpData(Station& station, const DataFolders& typed, const BeforeSwap& beforeSwap) {
    const DataFolders folders = checkedFolders(station, typed, Direction::Backup);
    // A copy would take the place of the databases in use under every station, which would go on in the old ones.
    if (isSameFolder(folders.target, station.store().folder()))
        throw Refusal("W 資料存放目錄是資料庫所在的目錄，還原請改用資料還原處理");
    const SourceData source(station, folders.source, typed.source);
    reportingFailures(typed.source, Direction::Backup, [&] {
        if (!source.store().isAlone())
            throw StoreError("其他工作站正在使用資料");
        if (beforeSwap)
            beforeSwap();
        source.store().snapshot(folders.target);
        copySettingsFile(settingsFileIn(station.folder()), settingsFileIn(folders.target));
    });
}

QString restoreData(Station& station, const DataFolders& typed, const BeforeSwap& beforeSwap) {
    const DataFolders folders = checkedFolders(station, typed, Direction::Restore);
    const Backup backup = checkedBackup(station, folders, typed.source);
    const bool intoOwnData = isSameFolder(folders.target, station.store().folder());
    // A server's databases are replaced only when the files that stand for them meanwhile are loaded.
    const bool intoServer = intoOwnData && station.store().server();

    // The settings file goes aside first: a disk without room for it refuses the restore before the data change.
    os::Replacement settings;
    QString dated;
    bool replaced = false;
    QString afterwards; ///< What failed once the databases were replaced.
    try {
        if (backup.settings) {
            SettingsFile kept = *backup.settings;
            // The data go into the store in use, so the settings go on naming it, whatever store the copy was made in.
            station.settings().keepServerIn(kept);
            kept.write(settings.aside(station.settings().path()));
        }
        const auto replace = [&](const QString& target) {
            dated = keepCopyOf(station, target);
            if (!backup.isOfPresentStructure) {
                copyBack(target, backup.databases, {.adjustRow = hashClearPassword});
            } else {
                StagedDatabases staged(target);
                backup.source->store().snapshot(staged.folder());
                if (beforeSwap)
                    beforeSwap();
                staged.commit();
            }
            replaced = !intoServer;
        };
        if (intoOwnData) {
            const ExclusiveUse alone = aloneIn(station.store(), typed.source);
            station.store().whileClosed(replace);
        } else {
            Presence presence = presenceIn(folders.target, typed.source);
            const ExclusiveUse alone = aloneIn(presence, typed.source);
            replace(folders.target);
        }
        replaced = true;
    } catch (const Error& failure) {
        if (replaced) {
            afterwards = failure.message();
        } else {
            // The copy kept of data that stay as they were would only stand for a restore that did not happen.
            if (!dated.isEmpty())
                QDir(dated).removeRecursively();
            if (dynamic_cast<const Refusal*>(&failure))
                throw;
            throw Refusal("W 資料庫還原失敗，未作任何變更。\n" + failure.message());
        }
    }
    try {
        settings.commit();
    } catch (const Error& failure) {
        throw Refusal("W 資料庫已還原，但系統參數檔無法更新，仍是原有的設定。\n" + failure.message());
    }
    if (!afterwards.isEmpty())
        throw Refusal("W 資料庫已還原，請重新進入系統。\n" + afterwards);
    return dated;
}

} // namespace nv
