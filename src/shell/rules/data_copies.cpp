#include "shell/rules/data_copies.h"

#include "core/station.h"
#include "platform/os/replace_file.h"
#include "platform/store/presence.h"
#include "schema/staged_databases.h"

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

void restoreData(Station& station, const DataFolders& typed, const BeforeSwap& beforeSwap) {
    const DataFolders folders = checkedFolders(station, typed, Direction::Restore);
    const SourceData source(station, folders.source, typed.source);
    const bool intoOwnData = isSameFolder(folders.target, station.store().folder());
    reportingFailures(typed.source, Direction::Restore, [&] {
        const auto swap = [&](const QString& target) {
            StagedDatabases staged(target);
            source.store().snapshot(staged.folder());
            if (beforeSwap)
                beforeSwap();
            staged.commit();
        };
        if (intoOwnData) {
            const ExclusiveUse alone(station.store());
            station.store().whileClosed(swap);
        } else {
            Presence presence(folders.target);
            const ExclusiveUse alone(presence);
            swap(folders.target);
        }
        copySettingsFile(settingsFileIn(folders.source), settingsFileIn(station.folder()));
        // The data went into the store in use, so the settings go on naming it, whatever store the copy was made in.
        station.settings().saveServer();
    });
}

} // namespace nv
