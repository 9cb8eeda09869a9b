#include "browse/windows.h"

namespace nv {

void registerBrowseWindows(Registry&) {}

} // namespace nv
