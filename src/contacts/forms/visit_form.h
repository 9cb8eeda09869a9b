#pragma once

namespace nv {

class Registry;

/// `ctmrec`, the visit and negotiation file of each customer, with its search.
void registerVisitWindows(Registry& registry);

} // namespace nv
