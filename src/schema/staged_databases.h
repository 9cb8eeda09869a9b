#pragma once

#include "platform/os/file_lock.h"
#include "platform/os/replace_file.h"

namespace nv {

/// New database files for a data folder. They are made aside and take the place of the old ones all together or not
/// at all, even when the process is killed: one rename decides, and a swap cut short after it is finished at the next
/// start. No store may have the data folder open at the commit.
class StagedDatabases {
public:
    /// Waits while another station is staging, then clears up after one that was killed. Throws Error.
    explicit StagedDatabases(const QString& dataFolder);

    /// Where the caller makes the new files, under their usual names. A database that it leaves out is not replaced.
    const QString& folder() const { return folder_; }
    /// Throws Error, leaving the old files. Where `kept` is given, a folder not yet there, the databases that are
    /// replaced go into it as they stood, also when the swap is finished at the next start: a copy that costs nothing
    /// where the disk gives a file a second name.
    void commit(const QString& kept = {});

    static bool isSwapPending(const QString& dataFolder);

private:
    QString dataFolder_;
    os::FileLock lock_;
    os::Replacement decision_;
    QString folder_;
};

} // namespace nv
