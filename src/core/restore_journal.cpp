#include "core/restore_journal.h"

#include "core/settings.h"
#include "platform/os/replace_file.h"
#include "platform/store/presence.h"
#include "platform/store/store.h"
#include "schema/schema.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace nv {
namespace {

using namespace std::chrono_literals;

/// Beside the databases they replace, so that a database moves into its place by a rename.
const QString stagedName = "~restore";

QString dataFolderOf(const QString& workingFolder) {
    return os::existingPath("data", workingFolder).value_or(QDir(workingFolder).filePath("data"));
}

QString journalPath(const QString& workingFolder) {
    return QDir(dataFolderOf(workingFolder)).filePath("restore.journal");
}

QString settingsPathIn(const QString& folder) {
    return os::existingPath(Settings::fileName, folder).value_or(QDir(folder).filePath(Settings::fileName));
}

/// Moves the file `from` to `to`, in one rename where both lie on one disk; to another disk by a copy that is renamed
/// into place once whole, so that `to` is there only whole. Cut short, it can be done again.
void move(const QString& from, const QString& to) {
    if (!QFile::exists(from))
        return;
    try {
        os::renameFile(from, to);
        return;
    } catch (const FileError&) {
        // On another disk, or held for a while: copied below, which says what is wrong in the end.
    }
    const QString part = to + ".part";
    QFile::remove(part);
    if (QFile copy(from); !copy.copy(part))
        throw FileError("無法寫入檔案", to, copy.errorString());
    os::renameFile(part, to);
    QFile::remove(from);
}

struct Journal {
    QString target; ///< The data folder whose databases are replaced.
    QString staged; ///< Where the new files are.
    QString kept;   ///< Where the old databases go; empty when there are none.
    bool onServer = false;
    QString generation;

    static std::optional<Journal> read(const QString& workingFolder) {
        const QString path = journalPath(workingFolder);
        if (!QFile::exists(path))
            return std::nullopt;
        const QJsonObject object = QJsonDocument::fromJson(os::readFile(path)).object();
        if (object.isEmpty())
            throw FileError("還原記錄已損壞", path);
        return Journal{object["target"].toString(), object["staged"].toString(), object["kept"].toString(),
                       object.contains("generation"), object["generation"].toString()};
    }

    void write(const QString& workingFolder) const {
        QJsonObject object{{"target", target}, {"staged", staged}, {"kept", kept}};
        if (onServer)
            object["generation"] = generation;
        os::replaceFile(journalPath(workingFolder), QJsonDocument(object).toJson());
    }

    /// Every step can be done again: a file that has gone where it belongs is not moved twice.
    void finish(const QString& workingFolder) const {
        const QString settings = settingsPathIn(workingFolder);
        if (!onServer) {
            for (const DatabaseDefinition& database : officeCatalogue().databases) {
                const QString fresh = Store::fileOf(database, staged);
                if (!QFile::exists(fresh))
                    continue;
                const QString old = Store::fileOf(database, target);
                // A journal left by the old file would be played into the new one.
                QFile::remove(old + "-journal");
                if (!kept.isEmpty() && QFile::exists(old)) {
                    const QString keptCopy = Store::fileOf(database, kept);
                    if (!QFile::exists(keptCopy)) {
                        if (!QDir().mkpath(kept))
                            throw FileError("無法建立資料夾", kept);
                        move(old, keptCopy);
                    }
                }
                move(fresh, old);
            }
        }
        const QString freshSettings = RestoreJournal::settingsFileIn(staged);
        if (QFile::exists(freshSettings)) {
            // The dated copy is whole with the settings that went with its data.
            if (!kept.isEmpty() && QDir(kept).exists() && QFile::exists(settings) &&
                !QFile::exists(QDir(kept).filePath(Settings::fileName)))
                os::replaceFile(QDir(kept).filePath(Settings::fileName), os::readFile(settings));
            os::renameFile(freshSettings, settings);
        }
        QDir(staged).removeRecursively();
        QFile::remove(journalPath(workingFolder));
    }
};

/// Finishes or undoes what a restore left, under the lock of the restores.
void settleLeftovers(const QString& workingFolder) {
    const auto journal = Journal::read(workingFolder);
    if (!journal) {
        QDir(QDir(dataFolderOf(workingFolder)).filePath(stagedName)).removeRecursively();
        return;
    }
    if (journal->onServer) {
        const auto server = Settings(workingFolder).server();
        // Alone on the server, this station knows that the restore's session has ended, its transaction with it.
        // Where the server kept its schemas, the load was cut short there, and took nothing with it.
        std::optional<Store> store;
        std::optional<ExclusiveUse> alone;
        if (server) {
            store.emplace(officeCatalogue(), dataFolderOf(workingFolder), *server);
            alone.emplace(*store);
        }
        if (server && Store::generationOn(officeCatalogue(), *server) == journal->generation) {
            QDir(journal->staged).removeRecursively();
            QFile::remove(journalPath(workingFolder));
            return;
        }
    }
    journal->finish(workingFolder);
}

} // namespace

RestoreJournal::RestoreJournal(const QString& workingFolder)
    : workingFolder_(workingFolder), lock_(QDir(dataFolderOf(workingFolder)).filePath("restore.lock")) {
    if (!lock_.acquire(os::LockMode::Exclusive, 30s))
        throw Error("其他工作站正在還原資料,請稍後再試");
    settleLeftovers(workingFolder_);
}

RestoreJournal::~RestoreJournal() {
    if (!decided_)
        abandon();
}

// Once decided, the journal stays until finish() has put everything in place, or the next start has.

QString RestoreJournal::stage(const QString& dataFolder) {
    staged_ = QDir(dataFolder).filePath(stagedName);
    QDir(staged_).removeRecursively();
    if (!QDir().mkpath(staged_))
        throw FileError("無法建立資料夾", staged_);
    return staged_;
}

QString RestoreJournal::settingsFileIn(const QString& staged) {
    return QDir(staged).filePath(Settings::fileName);
}

void RestoreJournal::decide(const QString& kept, const std::optional<QString>& generation) {
    Journal journal{QFileInfo(staged_).absolutePath(), staged_, kept, generation.has_value(), generation.value_or("")};
    journal.write(workingFolder_);
    decided_ = true;
}

void RestoreJournal::finish() {
    if (const auto journal = Journal::read(workingFolder_))
        journal->finish(workingFolder_);
}

void RestoreJournal::abandon() noexcept {
    decided_ = false;
    if (!staged_.isEmpty())
        QDir(staged_).removeRecursively();
    QFile::remove(journalPath(workingFolder_));
}

void RestoreJournal::settle(const QString& workingFolder) {
    const QString data = dataFolderOf(workingFolder);
    if (!QFile::exists(journalPath(workingFolder)) && !QDir(data).exists(stagedName))
        return;
    os::FileLock lock(QDir(data).filePath("restore.lock"));
    // A restore that is running settles itself.
    if (lock.acquire(os::LockMode::Exclusive))
        settleLeftovers(workingFolder);
}

} // namespace nv
