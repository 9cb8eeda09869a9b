/*
 * Takes a shared lock on a file in the data folder for each Presence, and asks for an exclusive
 * one through the same lock object when ExclusiveUse needs the station to work alone.
 */
#include "platform/store/presence.h"

#include "platform/store/store_state.h"

#include <QDir>

namespace nv {
namespace {

os::FileLock lockFileIn(const QString& folder) {
    // Checked first so that a missing folder is not reported as a read-only one.
    if (!QDir(folder).exists())
        throw StoreError(QString("找不到資料夾 %1").arg(folder));
    try {
        return os::FileLock(QDir(folder).filePath(Presence::fileName));
    } catch (const FileError& error) {
        throw StoreError("無法使用資料夾,請檢查它是否為唯讀: " + error.message());
    }
}

} // namespace

Presence::Presence(const QString& folder) : lock_(lockFileIn(folder)) {
    if (!lock_.acquire(os::LockMode::Shared))
        throw StoreError("其他工作站正在維護資料檔,請稍後再進入系統");
}

bool Presence::enterAlone() {
    return lock_.acquire(os::LockMode::Exclusive);
}

void Presence::leaveAlone() noexcept {
    try {
        std::ignore = lock_.acquire(os::LockMode::Shared);
    } catch (const FileError& error) {
        qWarning("%s", error.what());
    }
}

ExclusiveUse::ExclusiveUse(Store& store) : ExclusiveUse(store.occupancy()) {}

ExclusiveUse::ExclusiveUse(Occupancy& occupancy) : occupancy_(occupancy) {
    // A refusal throws before the count rises, and no destructor then runs to lower it.
    if (occupancy_.exclusiveUses_ == 0 && !occupancy_.enterAlone())
        throw StoreError("尚有其他工作站正在使用資料檔,請先結束其他工作站的作業");
    ++occupancy_.exclusiveUses_;
}

ExclusiveUse::~ExclusiveUse() {
    // Two nested uses count 2, 1, 0: only the last to end returns to sharing.
    if (--occupancy_.exclusiveUses_ == 0)
        occupancy_.leaveAlone();
}

} // namespace nv
