#pragma once

namespace nv {

class Registry;

/// The argument with which start-up opens the structure update, before anybody has logged in.
inline constexpr char startUpMaintenance[] = "startup";

/// The re-index and structure update, the backup and the restore.
void registerMaintenanceWindows(Registry& registry);

} // namespace nv
