#include "browse/windows.h"

#include "browse/pick_lists.h"

namespace nv {

void registerBrowseWindows(Registry& registry) {
    registerPickLists(registry);
}

} // namespace nv
