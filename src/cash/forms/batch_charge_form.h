#pragma once

#include "classes/desk/registry.h"

namespace nv {

/// `chargeall`, which charges the members by their charge plans.
void registerBatchChargeForm(Registry& registry);

} // namespace nv
