#pragma once

#include "classes/desk/registry.h"

namespace nv {

/// Every window of the system.
Registry allWindows();

} // namespace nv
