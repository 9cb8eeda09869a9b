#pragma once

#include "classes/desk/registry.h"

namespace nv {

/// `borrow` and `retbor`: goods lent to members and brought back, with their search dialogs and result lists.
void registerRentalWindows(Registry& registry);

} // namespace nv
