/*
 * Declares the call that enters the adjustment windows in a registry.
 */
#pragma once

namespace nv {

class Registry;

void registerAdjustmentWindows(Registry& registry);

} // namespace nv
