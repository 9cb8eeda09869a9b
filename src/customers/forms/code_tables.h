#pragma once

namespace nv {

class Registry;

/// The windows of the short lists from which the other windows take their choices.
void registerCodeTables(Registry& registry);

} // namespace nv
