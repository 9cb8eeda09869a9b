#pragma once

namespace nv {

class Registry;

/// The lists of open phone messages `registry` and of open to-do items `wkregistry`, with the windows in which one
/// of them is handled and closed, `newsvevent` and `newwkmsg`.
void registerOpenLists(Registry& registry);

} // namespace nv
