#pragma once

namespace nv {

class Registry;

/// `ctmsel` and `costisel`, in which several members or items are ticked. Each takes the rows to offer, with a
/// field `selmark`, and hands back the ticked codes, each followed by a comma.
void registerTickLists(Registry& registry);

} // namespace nv
