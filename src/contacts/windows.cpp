#include "contacts/windows.h"

namespace nv {

void registerContactWindows(Registry&) {}

} // namespace nv
