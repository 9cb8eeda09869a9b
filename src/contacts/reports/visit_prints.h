#pragma once

namespace nv {

class Registry;

/// `ptrace`, the follow-up analysis of the visit file.
void registerVisitPrints(Registry& registry);

} // namespace nv
