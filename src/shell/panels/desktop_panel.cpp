// What a desktop panel does. How it is laid out is in desktop_panel_layout.cpp.

#include "shell/panels/desktop_panel.h"

#include "adjust/source_editor.h"
#include "classes/forms/focus_controller.h"
#include "classes/look/theme.h"
#include "core/site_programs.h"
#include "core/weekday_backup.h"
#include "shell/menu/menu_table.h"
#include "shell/menu/system_menu.h"
#include "shell/panels/tile.h"
#include "shell/product.h"
#include "shell/site_links.h"

#include <QFileInfo>
#include <QKeyEvent>

namespace nv {
namespace {

struct IconFace {
    const char* name;
    const char* caption;
    const char* picture;
    const char* window; ///< Empty when it opens none.
};

// The map is static, so the reference stays good for the handlers that makeIcon() creates. at()
// throws for an icon without an entry, so a new PanelIcon needs a line here before a panel may
// show it.
const IconFace& faceOf(PanelIcon icon) {
    static const std::map<PanelIcon, IconFace> faces{{PanelIcon::About, {"about", "啟動", "panel/about", "versview"}},
                                                     {PanelIcon::Service, {"service", "客服", "panel/service", ""}},
                                                     {PanelIcon::ToDo, {"todo", "待辦", "panel/todo", "wkregistry"}},
                                                     {PanelIcon::Calls, {"calls", "來電", "phone", "registry"}},
                                                     {PanelIcon::Mail, {"mail", "郵件", "mail", "addmail"}},
                                                     {PanelIcon::Sms, {"sms", "簡訊", "sms", "addmsg2"}},
                                                     {PanelIcon::Backup, {"backup", "備份", "panel/backup", ""}},
                                                     {PanelIcon::Exit, {"exit", "結束", "panel/power", ""}},
                                                     {PanelIcon::Settings, {"settings", "參數", "adjust", "setmark"}},
                                                     {PanelIcon::Help, {"help", "教學", "help", "nvhelp"}}};
    return faces.at(icon);
}

/// The menu's name for what a hot spot opens. The two list prints have no bar of their own.
QString functionName(const HotSpot& spot) {
    // A print spot shares the address of the window that edits the same data: "pctm" has {1, 1},
    // as "ctm" has. A search by address would give the name of the edit window, so the name is set
    // here.
    if (spot.right == Right::Print)
        return spot.window == "pctm" ? "客戶基本資料列印" : "貨品基本資料列印";
    // Copied from the menu once, at the first tip. An address that no bar has gives an empty tip.
    static const std::vector<MenuFunction> functions = menuFunctions();
    const auto found = std::ranges::find(functions, spot.address, &MenuFunction::address);
    return found == functions.end() ? QString() : theme::tidy(found->prompt);
}

} // namespace

// The handlers keep a reference to the spot, so it must come from the lasting table of
// desktopPanels() and not from a copy such as hotSpots() returns.
Tile& DesktopPanel::makeHotSpot(const HotSpot& spot, const QColor& colour) {
    const auto badge = spot.emphasis == Emphasis::Filled ? TileLook::Badge::Filled : TileLook::Badge::Pale;
    return make<Tile>(spot.window, spot.caption, TileLook{spot.icon, colour, badge}, [this, &spot] { open(spot); })
        .tip(functionName(spot))
        .enabledWhen([this, &spot] { return desk().registry().contains(spot.window); });
}

Tile& DesktopPanel::makeIcon(PanelIcon icon) {
    const IconFace& face = faceOf(icon);
    const TileLook look{face.picture, icon == PanelIcon::Exit ? theme::warning : theme::accent, TileLook::Badge::None};
    // The customer-service icon has no function, so it is dimmed like any other that leads nowhere.
    const bool acts = icon == PanelIcon::Backup || icon == PanelIcon::Exit;
    // Backup and exit have an empty window name, which the registry test alone would dim. They are
    // therefore let through by acts.
    return make<Tile>(face.name, face.caption, look, [this, icon] { press(icon); }).enabledWhen([this, &face, acts] {
        return acts || desk().registry().contains(face.window);
    });
}

void DesktopPanel::open(const HotSpot& spot) {
    // A bar number of 0 means that the spot asks for no right, as with the help icon. The mark "0"
    // in passwordChecking turns the test off for all spots.
    const bool checked = spot.address.bar != 0 && settings().mark(setting::passwordChecking) != "0";
    if (checked && !station().rightsTo(spot.address).allows(spot.right))
        throw Refusal("S 使用權限不足,不可使用此功能");
    // The address goes along only when the right was tested; otherwise the window is opened
    // without one.
    desk().open(spot.window, {.address = checked ? std::optional(spot.address) : std::nullopt});
}

// Tests only the wizard's switch, and opens the window without an address.
void DesktopPanel::openWizard(bool isOn, const QString& wizard, const QString& window) {
    if (!isOn)
        throw Refusal("S請先於「精靈參數設定」啟動" + wizard);
    desk().open(window);
}

bool DesktopPanel::offersSms() const {
    // On the customer panel either of these settings is enough to offer text messages. The other
    // panels need smsWizard itself.
    const bool throughOthers = settings().isOn(setting::dunningProvider) || settings().isOn(setting::callerIdEdition);
    return settings().isOn(setting::smsWizard) || (definition_.kind == PanelKind::Customers && throughOthers);
}

void DesktopPanel::press(PanelIcon icon) {
    const QString window = faceOf(icon).window;
    switch (icon) {
    case PanelIcon::About:
        // {7, 10} is the menu's address for "versview". It is passed along directly, so the test
        // of rights in open() is not made here.
        desk().open(window, {.address = Address{7, 10}});
        break;
    case PanelIcon::ToDo:
        return openWizard(settings().isOn(setting::todoWizard), "待辦精靈", window);
    case PanelIcon::Calls:
        // Compared as a number, so each edition from 1 upwards counts as switched on.
        return openWizard(settings().number(setting::callerIdEdition) >= 1, "來電精靈", window);
    case PanelIcon::Mail:
        return openWizard(settings().isOn(setting::mailWizard), "郵件精靈", window);
    case PanelIcon::Sms:
        return openWizard(offersSms(), "簡訊精靈", window);
    case PanelIcon::Settings:
        // Goes through open() and so needs the user's right to {7, 4}, the menu's own bar for
        // these settings. The spot is a temporary, which will do because open() does not keep it.
        return open({.window = window, .address = {7, 4}});
    case PanelIcon::Help:
        return open({.window = window});
    case PanelIcon::Backup:
        // The program ends only when backup7() returns true, and endProgram() may still ask about
        // unsaved records.
        if (backup7(station()))
            endProgram(desk());
        break;
    case PanelIcon::Exit:
        return endProgram(desk());
    case PanelIcon::Service:
        break;
    }
}

void DesktopPanel::openHomePage() {
    // Only the customer panel has a page of the site's own, and only with custom pictures on.
    // Elsewhere the click opens the maker's page.
    const bool sitesOwn = definition_.kind == PanelKind::Customers && settings().isOn(setting::customPictures);
    const QString address = sitesOwn ? pnorvane_url_.trimmed() : product::makerWebAddress;
    // A site's own picture never leads to the maker.
    if (!address.isEmpty() && !(sitesOwn && address.contains("norvane")))
        openWebPage(station(), address);
}

void DesktopPanel::adjust() {
    if (!allows(Right::Adjust))
        return;
    // A program named in the property pscrprg comes first. Without one, the panel funqzctm looks
    // for "Scr_funqzctm".
    const QString own = getProperty("pscrprg")->text().trimmed();
    const QString program = own.isEmpty() ? "Scr_" + name() : own;
    const std::optional<QString> path = findProgram(station(), program);
    if (!path)
        throw Refusal("S欄位名稱及程式調整檔(prg\\" + program + ".js),不存在");
    // A panel has no fields to name, so its adjustment is its program alone: edited, then checked.
    const QString shown = "prg\\" + QFileInfo(*path).fileName();
    // A true result from editThenCheck() is what brings up the message about errors in the
    // program.
    if (editThenCheck(*this, *path, shown, "S按確定編譯程式" + shown))
        msgbox("W程式" + shown + "編寫錯誤,請修正");
}

bool DesktopPanel::KeyPress(const QKeyEvent& key) {
    // Qt numbers the keys Left, Up, Right and Down in a row, so this range covers exactly the four
    // arrows. Other keys return false and are left to the caller.
    const bool arrow = key.key() >= Qt::Key_Left && key.key() <= Qt::Key_Down;
    if (arrow)
        focus().moveToFirst();
    return arrow;
}

std::optional<Value> DesktopPanel::getProperty(const QString& name) {
    return name == "pnorvane_url" ? Value(pnorvane_url_) : stdforms::getProperty(name);
}

// Must know the same names as getProperty(), so that a value put under a name can be read back.
// Names other than the panel's own go to the base class.
bool DesktopPanel::putProperty(const QString& name, const Value& value) {
    if (name != "pnorvane_url")
        return stdforms::putProperty(name, value);
    pnorvane_url_ = value.text();
    return true;
}

void registerDesktopPanels(Registry& registry) {
    // std::cref keeps the definition from being copied. The panel and its tiles refer to the entry
    // in the table itself.
    for (const PanelDefinition& definition : desktopPanels())
        registry.add<DesktopPanel>(definition.name, std::cref(definition));
}

} // namespace nv
