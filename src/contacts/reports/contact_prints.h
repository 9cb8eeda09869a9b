#pragma once

namespace nv {

class Registry;

/// The prints of service cases and appointments: `pserve`, `pservefmt` and `ptdevent`.
void registerContactPrints(Registry& registry);

} // namespace nv
