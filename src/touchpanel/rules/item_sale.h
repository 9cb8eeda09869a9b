#pragma once

#include "touchpanel/rules/till.h"

namespace nv::touch {

/// What an item button of the three-level menu stands for.
struct MenuItem {
    ItemKey key;
    QString pgoodno;   ///< Goods number.
    QString pgoodname; ///< Name; a button without one does nothing.
    Decimal pprice;    ///< The price shown, which is the base price when above 0.
};

/// The touch of an item button: options, line, customer discount, promotions, set-meal lines and the closing step.
/// False when it ended early, with the order unchanged.
bool sellItem(Till& till, const MenuItem& item);

} // namespace nv::touch
