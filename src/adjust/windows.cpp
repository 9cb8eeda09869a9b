/*
 * Passes the registry on to the registration of the adjustment window.
 */
#include "adjust/windows.h"

#include "adjust/adjustment_window.h"

namespace nv {

void registerAdjustmentWindows(Registry& registry) {
    registerAdjustmentWindow(registry);
}

} // namespace nv
