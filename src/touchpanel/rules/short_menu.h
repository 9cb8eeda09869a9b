#pragma once

#include "touchpanel/rules/till.h"

namespace nv::touch {

/// The touch of a short-menu item: its line, a line for each component of a set meal, and the closing step. The
/// price is read afresh from the item's row. A blank name does nothing.
void sellShortMenuItem(Till& till, const QString& category, int item, const QString& name);

bool hasTaste(const Row& line, const QString& tasteno);
/// Puts a taste on the current line or takes it off, and reprices. A set meal's line carries the charges of its own
/// tastes and of its components'. Without a current line nothing happens.
void toggleTaste(Till& till, const QString& tasteno);

} // namespace nv::touch
