#include "callerid/windows.h"

#include "callerid/forms/call_windows.h"
#include "callerid/forms/dial_windows.h"

namespace nv {

void registerCallerIdWindows(Registry& registry) {
    registerCallWindows(registry);
    registerDialWindows(registry);
}

} // namespace nv
