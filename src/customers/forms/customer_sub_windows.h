#pragma once

namespace nv {

class Registry;

/// The windows in which the customer form shows a customer's lines and visit record.
void registerCustomerSubWindows(Registry& registry);

} // namespace nv
