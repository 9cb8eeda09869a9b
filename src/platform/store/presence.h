#pragma once

#include "platform/os/file_lock.h"

namespace nv {

class Store;

/// What tells a station whether others have its data open, and keeps them out while it works alone: the shared and
/// exclusive locks of a lock file, or those of a database server. The system drops a station's lock when it dies.
class Occupancy {
public:
    virtual ~Occupancy() = default;

    virtual bool isAlone() const = 0;

protected:
    friend class ExclusiveUse;

    /// False while another station has the data open.
    virtual bool enterAlone() = 0;
    /// Back to a shared use. A failure harms no data: the others stay out until this station closes.
    virtual void leaveAlone() noexcept = 0;

private:
    int exclusiveUses_ = 0;
};

/// A station's mark on a data folder: a shared lock, which the system releases when the station dies.
class Presence : public Occupancy {
public:
    /// The file in the data folder that carries the locks. It holds no data and is never replaced or restored.
    static constexpr auto fileName = "stations.lock";

    /// Throws StoreError while another station has the folder in ExclusiveUse.
    explicit Presence(const QString& folder);

    bool isAlone() const override { return !lock_.isHeldByOthers(); }

private:
    bool enterAlone() override;
    void leaveAlone() noexcept override;

    os::FileLock lock_;
};

/// Keeps every other station out of a store's data for as long as it lives. It can be nested.
class ExclusiveUse {
public:
    /// These throw StoreError while another station has the data open.
    explicit ExclusiveUse(Store& store);
    explicit ExclusiveUse(Occupancy& occupancy);
    ~ExclusiveUse();
    ExclusiveUse(const ExclusiveUse&) = delete;
    ExclusiveUse& operator=(const ExclusiveUse&) = delete;

private:
    Occupancy& occupancy_;
};

} // namespace nv
