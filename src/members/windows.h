#pragma once

namespace nv {

class Registry;

void registerMemberWindows(Registry& registry);

} // namespace nv
