#pragma once

namespace nv {

class Registry;

/// `pgoods`, `pmebdi`, `pdaympack`, `pctmitem` and `pctmend`.
void registerMemberPrints(Registry& registry);

} // namespace nv
