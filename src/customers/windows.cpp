#include "customers/windows.h"

namespace nv {

void registerCustomerWindows(Registry&) {}

} // namespace nv
