#pragma once

#include "touchpanel/shop.h"
#include "touchpanel/widgets/menu_panels.h"

namespace nv::touch {

/// Menu "A" with drinks (category 1) and meals (category 2).
void stockMenu(Shop& shop);
/// Puts the menu's panels on the form and touches the menu.
void openMenu(Shop& shop, PanelShape items = {4, 2});

} // namespace nv::touch
