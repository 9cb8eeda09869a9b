#include "members/windows.h"

namespace nv {

void registerMemberWindows(Registry&) {}

} // namespace nv
