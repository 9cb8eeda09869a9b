#pragma once

#include "classes/desk/registry.h"

namespace nv {

/// The print forms of the journal, the fees and the rentals.
void registerMoneyPrints(Registry& registry);

} // namespace nv
