#pragma once

namespace nv {

class Registry;

void registerCashWindows(Registry& registry);

} // namespace nv
