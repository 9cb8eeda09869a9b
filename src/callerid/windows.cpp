#include "callerid/windows.h"

namespace nv {

void registerCallerIdWindows(Registry&) {}

} // namespace nv
