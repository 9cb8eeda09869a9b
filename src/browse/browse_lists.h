#pragma once

#include "browse/browse_setup.h"

namespace nv {

/// The windows `look…brs` by their names.
std::vector<std::pair<QString, BrowseSetup>> browseLists();

} // namespace nv
