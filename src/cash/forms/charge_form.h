#pragma once

#include "classes/desk/registry.h"

namespace nv {

/// `charge`, the charge slips, with their search dialog and result list.
void registerChargeWindows(Registry& registry);

} // namespace nv
