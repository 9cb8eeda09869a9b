#pragma once

#include "platform/os/file_lock.h"

#include <QString>

#include <optional>

namespace nv {

/// The decision of a restore, which makes its databases and its settings file the office's together, at one moment,
/// or neither, however it is cut short.
///
/// The new files are made first in a folder of their own beside the databases they replace: the databases under
/// their names, the settings file under its own. Then the journal, a file in the working folder's data folder written
/// whole at once, decides. Then each old database goes into the dated copy in `bak` and each new one into its place,
/// and the settings file last; each of these steps can be cut short and done again. The next start that finds a
/// journal finishes the restore before it opens anything; one that finds new files without a journal erases them.
/// On a server the databases are replaced in the server's one transaction, after the decision: the journal then holds
/// what the server's schemas were before, and the next start finishes only when the server no longer has them.
class RestoreJournal {
public:
    /// Keeps the restores of the working folder from one another, and settles one that was cut short. Throws Error.
    explicit RestoreJournal(const QString& workingFolder);
    ~RestoreJournal();
    RestoreJournal(const RestoreJournal&) = delete;
    RestoreJournal& operator=(const RestoreJournal&) = delete;

    /// A folder made empty beside the databases of `dataFolder`, where the new ones are made under their names, and
    /// the settings file: settingsFileIn() of it.
    QString stage(const QString& dataFolder);
    /// The path of the settings file in a staged folder.
    static QString settingsFileIn(const QString& staged);

    /// From here on the staged files are the office's. The databases that they replace go into `kept`, a folder not
    /// yet there, which is left as it is when empty. On a server, `generation` is Store::generationOn() before the
    /// load, which the caller does next: the staged databases then stay where they are. Throws Error, and then
    /// nothing has changed.
    void decide(const QString& kept, const std::optional<QString>& generation = std::nullopt);
    /// Puts the staged files in their places and ends the journal. Throws Error: the next start then finishes.
    void finish();
    /// Undoes what is staged, also once decided, when the caller knows that nothing of it took effect.
    void abandon() noexcept;
    bool isDecided() const { return decided_; }

    /// Finishes, or undoes, what a restore of the working folder left when it was cut short; nothing while another
    /// process restores. Called at the start of the program before the settings are read. Throws Error.
    static void settle(const QString& workingFolder);

private:
    QString workingFolder_;
    os::FileLock lock_;
    QString staged_;
    bool decided_ = false;
};

} // namespace nv
