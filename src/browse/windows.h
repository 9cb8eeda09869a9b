#pragma once

namespace nv {

class Registry;

void registerBrowseWindows(Registry& registry);

} // namespace nv
