#pragma once

#include "touchpanel/rules/till.h"

namespace nv::touch {

/// The rate of the order's header: always, or only when the setting says so and otherwise the standard rate.
enum class TaxRate { OfOrder, OfOrderBySetting };

/// How the buttons of a menu total an order. Discount lines and the service charge never count as items.
struct MenuTotalling {
    bool cancelledLinesAreItems = true;
    bool setLinesByMark = false; ///< Set-meal lines are known by their mark, not by the "-" before their name.
    bool followsEnglishMode = true;
    TaxRate taxRate = TaxRate::OfOrder;
};

/// How a goods tile totals an order.
struct TileTotalling {
    Setting taxByGoods;         ///< On: the tax marks of each line's goods decide what is taxed.
    bool storedAmounts = false; ///< Lines carry their amount in `gamount`.
};

/// Sets the item count.
void countItems(Till& till, const MenuTotalling& rules);
/// Sets amount, discounts and total. The tax box is only read.
void totalOrder(Till& till, const MenuTotalling& rules);
/// Sets line count, quantities, amount, tax and total, and the invoice amounts of the header.
void totalOrder(Till& till, Source& source, const TileTotalling& rules);

} // namespace nv::touch
