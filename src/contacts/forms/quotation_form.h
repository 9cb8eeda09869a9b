#pragma once

namespace nv {

class Registry;

/// `quot` with its search, its price history and its dialogs for tax, quantities, discounts and several goods.
void registerQuotationWindows(Registry& registry);

} // namespace nv
