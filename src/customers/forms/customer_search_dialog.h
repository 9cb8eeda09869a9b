#pragma once

namespace nv {

class Registry;

/// `ctmsfmt`, whose result is a customer's code, or blank when none was found or chosen; its result list `lookctm`;
/// and `lookctm2`, the list of similar names.
void registerCustomerSearch(Registry& registry);

} // namespace nv
