#pragma once

namespace nv {

class Registry;

void registerMessagingWindows(Registry& registry);

} // namespace nv
