#pragma once

#include "classes/desk/registry.h"

namespace nv {

/// `paycharge`, the members' payments, with the windows that fill and find them.
void registerPaymentWindows(Registry& registry);

} // namespace nv
