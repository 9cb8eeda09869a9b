/*
 * Turns the menu table into Qt menus whose bars open windows. Each bar gets two handlers: one sets
 * whether it is enabled just before its menu drops down, the other opens its window when it is
 * chosen. Both keep references into the table of mmenu().
 */
#include "shell/menu/system_menu.h"

#include "classes/forms/stdforms.h"
#include "classes/look/theme.h"
#include "shell/menu/menu_table.h"

#include <QMenuBar>

namespace nv {
namespace {

// A true isgetright() bars the function here, hence the negation.
bool canOpen(const Desk& desk, const MenuFunction& function) {
    const QString window = windowOf(function, desk.station().settings());
    return desk.registry().contains(window) && !desk.isOpen(window) && !desk.station().isgetright(function.address);
}

void open(Desk& desk, const MenuFunction& function) {
    Request request{.address = function.address};
    if (function.page != 0)
        request.arguments = {function.page};
    desk.guard([&] { desk.open(windowOf(function, desk.station().settings()), request); });
}

void addBar(Desk& desk, QMenu& menu, const MenuFunction& function, const Setting* wizardSwitch = nullptr) {
    QAction* bar = menu.addAction(theme::tidy(function.prompt));
    QObject::connect(&menu, &QMenu::aboutToShow, bar, [&desk, &function, wizardSwitch, bar] {
        // Only the mark "0" switches a wizard off; any other mark, even an empty one, leaves its
        // bars to canOpen().
        const bool switchedOff = wizardSwitch && desk.station().settings().mark(*wizardSwitch) == "0";
        bar->setEnabled(!switchedOff && canOpen(desk, function));
    });
    QObject::connect(bar, &QAction::triggered, bar, [&desk, &function] { open(desk, function); });
}

void separate(QMenu& menu) {
    // The check keeps a line from standing above a menu's first entry, so callers need not treat
    // that entry apart.
    if (!menu.isEmpty())
        menu.addSeparator();
}

void fill(Desk& desk, QMenu& menu, const MenuPad& pad) {
    for (const MenuFunction& function : pad.bars) {
        if (pad.groupsBeginAt.empty() || std::ranges::count(pad.groupsBeginAt, function.address.bar) > 0)
            separate(menu);
        addBar(desk, menu, function);
    }
    for (const WizardMenu& wizard : pad.wizards) {
        separate(menu);
        QMenu& submenu = *menu.addMenu(wizard.prompt);
        for (const MenuFunction& function : wizard.bars) {
            separate(submenu);
            addBar(desk, submenu, function, &wizard.onOff);
        }
    }
}

} // namespace

void buildMenu(Desk& desk) {
    QMenu* menu = nullptr;
    for (const MenuPad& pad : mmenu()) {
        menu = desk.menuBar()->addMenu(pad.prompt);
        fill(desk, *menu, pad);
    }
    // After the loop, menu is the last pad. The table must not be empty, or this would dereference
    // null.
    separate(*menu);
    QObject::connect(menu->addAction("結束系統作業"), &QAction::triggered, &desk, [&desk] { endProgram(desk); });
}

void endProgram(Desk& desk) {
    const QStringList unsaved = desk.unsavedWindows();
    // With nothing unsaved the question is skipped and the frame is hidden at once.
    if (unsaved.isEmpty() || desk.station().confirms("Y「" + unsaved.join("」「") + "」尚未存檔,是否仍要結束系統"))
        desk.hide();
}

} // namespace nv
