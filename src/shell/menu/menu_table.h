#pragma once

#include "core/rights.h"
#include "core/setting.h"

#include <vector>

namespace nv {

class Settings;

/// A bar of the menu. Its address is stored in the users' rights, so it never changes.
struct MenuFunction {
    Address address;
    QString prompt;
    QString window;
    int page = 0; ///< When not 0, the window's argument: the page of the wizard settings to show first.
};

/// A submenu, whose bars are dimmed while its switch is '0'.
struct WizardMenu {
    QString prompt;
    Setting onOff;
    std::vector<MenuFunction> bars;
};

struct MenuPad {
    QString prompt;
    std::vector<MenuFunction> bars;
    /// The bars with a line above them. With none given, a line stands between every two entries.
    std::vector<int> groupsBeginAt;
    std::vector<WizardMenu> wizards;
};

/// The seven pads of the system menu. The last one also gets the bar that ends the program.
const std::vector<MenuPad>& mmenu();
/// Every bar of every pad and submenu, in the order of the menu.
std::vector<MenuFunction> menuFunctions();
/// The window that a bar opens now: the password bar follows the kind of login.
QString windowOf(const MenuFunction& function, const Settings& settings);

} // namespace nv
