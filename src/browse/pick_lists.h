#pragma once

namespace nv {

class Registry;

/// The windows `seek…`, from which a code box takes its code.
void registerPickLists(Registry& registry);

} // namespace nv
