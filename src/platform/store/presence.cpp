#include "platform/store/presence.h"

#include "platform/store/store_state.h"

#include <QDir>

namespace nv {
namespace {

os::FileLock lockFileIn(const QString& folder) {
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

ExclusiveUse::ExclusiveUse(Store& store) : ExclusiveUse(store.state_->presence) {}

ExclusiveUse::ExclusiveUse(Presence& presence) : presence_(presence) {
    if (!presence_.lock_.acquire(os::LockMode::Exclusive))
        throw StoreError("尚有其他工作站正在使用資料檔,請先結束其他工作站的作業");
    ++presence_.exclusiveUses_;
}

ExclusiveUse::~ExclusiveUse() {
    if (--presence_.exclusiveUses_ > 0)
        return;
    try {
        std::ignore = presence_.lock_.acquire(os::LockMode::Shared);
    } catch (const FileError& error) {
        // The others stay out until this station closes, which harms no data.
        qWarning("%s", error.what());
    }
}

} // namespace nv
