#pragma once

namespace nv {

class Registry;

/// `mpack`, the ceremony form, with its search `mpacksfmt` and result list `lookmpack`.
void registerCeremonyForm(Registry& registry);

} // namespace nv
