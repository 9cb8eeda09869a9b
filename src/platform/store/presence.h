#pragma once

#include "platform/os/file_lock.h"

namespace nv {

class Store;

/// A station's mark on a data folder: a shared lock, which the system releases when the station dies.
class Presence {
public:
    /// The file in the data folder that carries the locks. It holds no data and is never replaced or restored.
    static constexpr auto fileName = "stations.lock";

    /// Throws StoreError while another station has the folder in ExclusiveUse.
    explicit Presence(const QString& folder);

    bool isAlone() const { return !lock_.isHeldByOthers(); }

private:
    friend class ExclusiveUse;

    os::FileLock lock_;
    int exclusiveUses_ = 0;
};

/// Keeps every other station out of a data folder for as long as it lives. It can be nested.
class ExclusiveUse {
public:
    /// These throw StoreError while another station has the folder open.
    explicit ExclusiveUse(Store& store);
    explicit ExclusiveUse(Presence& presence);
    ~ExclusiveUse();
    ExclusiveUse(const ExclusiveUse&) = delete;
    ExclusiveUse& operator=(const ExclusiveUse&) = delete;

private:
    Presence& presence_;
};

} // namespace nv
