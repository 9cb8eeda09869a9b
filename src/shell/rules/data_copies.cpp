#include "shell/rules/data_copies.h"

#include "core/restore_journal.h"
#include "core/station.h"
#include "core/version.h"
#include "platform/os/paths.h"
#include "platform/os/replace_file.h"
#include "platform/store/database_file.h"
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
    if (os::isSamePlace(folders.source, folders.target))
        throw Refusal("W 來源目錄與存放目錄不可相同，請重新輸入");
    return folders;
}

/// The databases of a folder, opened to be copied; the station's own store when it is the station's data folder.
class SourceData {
public:
    SourceData(Station& station, const QString& folder, const QString& typed) {
        if (os::isSamePlace(folder, station.store().folder())) {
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

/// What a folder holds for a restore, found and checked before anything changes. The folder is only read: no store is
/// opened on it, which would mark it as in use.
struct Backup {
    QString databases;                    ///< The folder itself, or its `data`, where the weekday backup keeps them.
    bool isStationsOwn = false;           ///< The databases that the station works in: copied through its store.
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

/// The file of a database in a backup folder, in any case of its name.
QString databaseFileIn(const DatabaseDefinition& database, const QString& folder) {
    return os::existingPath(QFileInfo(Store::fileOf(database, folder)).fileName(), folder)
        .value_or(Store::fileOf(database, folder));
}

/// The settings file of a backup folder, read whole and checked as the start of the program checks it. Throws Refusal
/// when it is there but cannot be read, or belongs to another program, whose settings would lock the office out.
std::optional<SettingsFile> settingsIn(const QString& folder, const QString& typed) {
    const auto path = os::existingPath(Settings::fileName, folder);
    if (!path || !QFileInfo(*path).isFile())
        return std::nullopt;
    SettingsFile settings;
    try {
        settings = SettingsFile::read(*path);
    } catch (const Error& failure) {
        throw Refusal("W " + typed.trimmed() + " 內的系統參數檔無法讀取，未作任何變更。\n" + failure.message());
    }
    const auto program = settings.variables.find("_xprogram");
    const QString identifier =
        program == settings.variables.end() ? QString() : program->second.text().mid(2).trimmed();
    if (!isOfThisProgram(identifier))
        throw Refusal("W " + typed.trimmed() + " 內的系統參數檔屬於另一個程式(" + identifier +
                      ")，還原後將無法進入系統，未作任何變更");
    return settings;
}

/// Everything that the restore needs of its source, checked. Throws Refusal, naming the cause.
Backup checkedBackup(Station& station, const DataFolders& folders, const QString& typed) {
    Backup backup;
    const Catalogue& catalogue = station.store().catalogue();
    backup.databases = databaseFolderIn(catalogue, folders.source);
    if (os::isSamePlace(backup.databases, folders.target))
        throw Refusal("W 來源目錄與存放目錄不可相同，請重新輸入");
    backup.isStationsOwn = os::isSamePlace(backup.databases, station.store().folder());
    backup.settings = settingsIn(folders.source, typed);
    if (backup.isStationsOwn)
        return backup;
    try {
        for (const DatabaseDefinition& database : catalogue.databases)
            DatabaseFile(databaseFileIn(database, backup.databases)).tables();
        backup.isOfPresentStructure = hasPresentStructure(backup.databases);
    } catch (const Error& failure) {
        throw Refusal("W " + typed.trimmed() + " 內沒有完整的資料庫，未作任何變更。\n" + failure.message());
    }
    return backup;
}

/// The question of a restore whose databases are of another structure: which tables they lack, which would be
/// empty after it, and which fields of their tables this version does not know, which it would drop. Empty when
/// they have all and no more.
QString differencesOf(const Catalogue& catalogue, const Backup& backup) {
    if (backup.isStationsOwn || backup.isOfPresentStructure)
        return {};
    const QStringList lacking = tablesLackingIn(backup.databases);
    QStringList unknown;
    for (const DatabaseDefinition& database : catalogue.databases) {
        DatabaseFile file(databaseFileIn(database, backup.databases));
        for (const TableDefinition& table : database.tables) {
            if (!file.hasTable(table.name))
                continue;
            for (const QString& field : file.fieldsOf(table.name))
                if (field != "rid" && !table.columns->has(field))
                    unknown << table.name.toUpper() + '.' + field.toUpper();
        }
    }
    QString question;
    if (!lacking.isEmpty())
        question += "備份中沒有下列資料表,還原後這些資料表將是空的:\r" + lacking.join(", ") + "\r";
    if (!unknown.isEmpty())
        question += "備份中下列欄位本程式沒有,還原後不會保留:\r" + unknown.join(", ") + "\r";
    return question.isEmpty() ? question : "Y" + question + "是否繼續還原?";
}

/// Copies the backup's databases into `staged`, each value checked as it goes: every value that a store of this
/// version would not keep whole refuses the restore, naming its table, row and field. Throws Error.
void stageDatabases(Station& station, const Backup& backup, const QString& staged) {
    const Catalogue& catalogue = station.store().catalogue();
    if (backup.isStationsOwn) {
        station.store().snapshot(staged);
        return;
    }
    if (!backup.isOfPresentStructure) {
        for (const DatabaseDefinition& database : catalogue.databases) {
            DatabaseFile file(databaseFileIn(database, backup.databases));
            for (const TableDefinition& table : database.tables)
                file.checkValues(table);
        }
        copyBack(staged, backup.databases, {.adjustRow = hashClearPassword, .adjustedTables = tablesWithPasswords()});
        return;
    }
    for (const DatabaseDefinition& database : catalogue.databases) {
        const QString source = databaseFileIn(database, backup.databases);
        const QString copy = Store::fileOf(database, staged);
        // A backup sealed as it was made, its pages, indexes and values found sound, is copied byte for byte: the
        // bytes that still give its seal are that file, which needs no second check. Any other is checked whole, read
        // once from the system's cache, pages, indexes and values, and sealed for the load that may follow.
        if (DatabaseFile::hasJournal(source)) {
            // Page for page, as SQLite reads the file with its journal.
            try {
                DatabaseFile(source).copyTo(copy);
            } catch (const StoreError& failure) {
                throw FileError("無法寫入檔案", copy, failure.message());
            }
        } else if (SealedFile::copyWhole(source, copy)) {
            continue;
        }
        const std::optional<quint64> seal = DatabaseFile(copy).checkCopy(&database);
        SealedFile::seal(copy, seal);
    }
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

/// Whether `folder` holds a database that a restore would replace.
bool holdsAnyDatabase(const Catalogue& catalogue, const QString& folder) {
    return std::ranges::any_of(catalogue.databases, [&](const DatabaseDefinition& database) {
        return QFileInfo(Store::fileOf(database, folder)).isFile();
    });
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
    if (os::isSamePlace(folders.target, station.store().folder()))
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

std::optional<QString> restoreData(Station& station, const DataFolders& typed, const Confirms& confirms,
                                   const BeforeSwap& beforeSwap) {
    const DataFolders folders = checkedFolders(station, typed, Direction::Restore);
    const Backup backup = checkedBackup(station, folders, typed.source);
    Store& store = station.store();
    const bool intoOwnData = os::isSamePlace(folders.target, store.folder());
    const std::optional<ServerAddress> server = intoOwnData ? store.server() : std::nullopt;
    if (!confirms("Y請確定其他人員已離開系統，以免造成資料的流失\r還原前的資料庫會先複製到 bak 下以日期時間命名的目錄"))
        return std::nullopt;
    if (const QString question = differencesOf(store.catalogue(), backup); !question.isEmpty() && !confirms(question))
        return std::nullopt;

    QString dated;
    const auto failed = [&](const Error& failure) -> Refusal {
        // The copy kept of data that stay as they were would only stand for a restore that did not happen.
        if (!dated.isEmpty())
            QDir(dated).removeRecursively();
        if (const auto* refusal = dynamic_cast<const Refusal*>(&failure))
            return *refusal;
        if (dynamic_cast<const ValueError*>(&failure))
            return Refusal("W " + typed.source.trimmed() + " 內的資料有誤，未作任何變更。\n" + failure.message());
        return Refusal("W 資料庫還原失敗，未作任何變更。\n" + failure.message());
    };
    std::optional<RestoreJournal> journal;
    try {
        journal.emplace(station.folder());
        std::optional<Presence> presence;
        if (!intoOwnData)
            presence.emplace(presenceIn(folders.target, typed.source));
        const ExclusiveUse alone = intoOwnData ? aloneIn(store, typed.source) : aloneIn(*presence, typed.source);
        const QString staged = journal->stage(folders.target);
        stageDatabases(station, backup, staged);
        if (backup.settings) {
            SettingsFile kept = *backup.settings;
            // The data go into the store in use, so the settings go on naming it, whatever store the copy was made in.
            station.settings().keepServerIn(kept);
            kept.write(RestoreJournal::settingsFileIn(staged));
        }
        if (server || holdsAnyDatabase(store.catalogue(), folders.target))
            dated = datedBackupFolder(station);
        if (server) {
            // The copy of what is replaced is made aside and whole first; then the server's one transaction decides.
            os::Replacement kept;
            const QString copy = kept.aside(dated);
            store.snapshot(copy);
            kept.commit();
            const QString generation = Store::generationOn(store.catalogue(), *server);
            if (beforeSwap)
                beforeSwap();
            journal->decide({}, generation);
            try {
                store.replaceWithFiles(staged);
            } catch (const Error&) {
                // Unless the server is known to have kept its schemas, the next start looks again.
                if (Store::generationOn(store.catalogue(), *server) == generation)
                    journal->abandon();
                throw;
            }
            journal->finish();
        } else {
            // The files are closed while they move, and this station's store opens the new ones.
            const auto replace = [&] {
                if (beforeSwap)
                    beforeSwap();
                journal->decide(dated);
                journal->finish();
            };
            if (intoOwnData)
                store.whileClosed([&](const QString&) { replace(); });
            else
                replace();
        }
    } catch (const Error& failure) {
        if (!journal || !journal->isDecided())
            throw failed(failure);
        throw Refusal("W 資料庫還原尚未完成，下次進入系統時會完成，請重新進入系統。\n" + failure.message());
    }
    return dated;
}

QString restoreData(Station& station, const DataFolders& folders, const BeforeSwap& beforeSwap) {
    return restoreData(
               station, folders, [](const QString&) { return true; }, beforeSwap)
        .value_or(QString());
}

} // namespace nv
