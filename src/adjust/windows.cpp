#include "adjust/windows.h"

namespace nv {

void registerAdjustmentWindows(Registry&) {}

} // namespace nv
