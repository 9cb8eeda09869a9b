#pragma once

namespace nv {

class Registry;

/// `ctm` with its sub-windows, and `ctmsetf`, which edits the custom fields alone.
void registerCustomerForms(Registry& registry);

} // namespace nv
