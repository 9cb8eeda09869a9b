#pragma once

namespace nv {

class Registry;

/// `mailctm` and `smsgctm`: one e-mail, or one SMS, with the same content to each ticked customer of a list.
void registerCustomerBatches(Registry& registry);

} // namespace nv
