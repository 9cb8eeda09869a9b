#include "browse/windows.h"

#include "browse/browse_lists.h"
#include "browse/browse_window.h"
#include "browse/pick_lists.h"

namespace nv {

void registerBrowseWindows(Registry& registry) {
    registerPickLists(registry);
    for (const auto& [name, setup] : browseLists())
        registry.add<BrowseWindow>(name, setup);
}

} // namespace nv
