#include "messaging/windows.h"

namespace nv {

void registerMessagingWindows(Registry&) {}

} // namespace nv
