#pragma once

namespace nv {

class Registry;

void registerClassWindows(Registry& registry);

} // namespace nv
