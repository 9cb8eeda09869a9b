// What a site can change in a window: its adjustment program, its right-click commands and its properties.

#include "classes/forms/stdforms.h"

#include "classes/controls/edit_menu.h"
#include "core/site_programs.h"

namespace nv {

// Lets a site's programs work on a window. runAdjustmentProgram() and runSiteCommand() both run
// within programContext(), which offers the window as `ooKey` together with the cursors of the
// window and its openers. From there a program reaches controls through member() and values
// through getProperty() and putProperty(). The settable values live in properties_, from which
// this code also takes the name of the adjustment program and the right-click commands.
QString stdforms::adjustmentName() const {
    // at() throws for a missing key, so "pscrprg" must stand in properties_ even when a site sets
    // nothing. A value of blanks counts as none: the program name "orders" then gives
    // "Scr_orders".
    const QString own = properties_.at("pscrprg").text().trimmed();
    return own.isEmpty() ? "Scr_" + programName_ : own;
}

ProgramContext stdforms::programContext() {
    ProgramContext context{.objects = {{"ooKey", this}}};
    // The window's own cursors come before those of its opener, and so on up the chain. opener_ is
    // a QPointer, so the walk ends at an opener that has been destroyed.
    for (const stdforms* form = this; form; form = form->opener_)
        context.cursors.insert(context.cursors.end(), form->cursors_.begin(), form->cursors_.end());
    return context;
}

void stdforms::runAdjustmentProgram() {
    const auto program = findProgram(station(), adjustmentName());
    if (!program)
        return;
    // Only an Error is caught here, and the window carries on after the message; other exceptions
    // pass through.
    try {
        runProgram(station(), *program, programContext());
    } catch (const Error& error) {
        // The clerk is told which program to mend; what went wrong in it is for whoever mends it.
        const QString file = "prg\\" + adjustmentName();
        if (settings().isOn(setting::changeLog))
            log(file, "Form1", error.message());
        else
            qWarning("%s: %s", qUtf8Printable(portablePath(*program)), qUtf8Printable(error.message()));
        msgbox(station().text("W調整程式" + file + "有誤,請修正",
                              "WAdjustment program " + file + " errors,please modify"));
    }
}

Value stdforms::runSiteCommand(const QString& command) {
    // Unlike in runAdjustmentProgram(), an Error goes on to the caller.
    return runCommand(station(), command, programContext());
}

void stdforms::openAdjustmentWindow() {
    // Checked here too, since this function can be called without the button that adjustButton()
    // hides.
    if (!allows(Right::Adjust))
        return;
    // A window registered under the adjustment name takes the place of the standard one; both get
    // the program name as their argument.
    const bool hasOwn = desk_.registry().contains(adjustmentName());
    run(hasOwn ? adjustmentName() : "scr_stdadj", {.arguments = {programName_}});
}

void stdforms::RightClick() {
    std::vector<MenuBar> commands;
    for (int number = 1; number <= 5; ++number) {
        const QString shortcut = properties_.at("pshortcut" + QString::number(number)).text();
        // The first blank entry ends the menu: with 1 and 3 filled and 2 blank, only 1 is shown.
        if (shortcut.trimmed().isEmpty())
            break;
        // The first '@' parts the menu text from the command, and later ones belong to the
        // command: "Print@run x@y" shows "Print" and runs "run x@y".
        commands.push_back(
            {shortcut.section('@', 0, 0), [this, shortcut] { runSiteCommand(shortcut.section('@', 1).trimmed()); }});
    }
    showEditMenu(*this, commands);
}

Scriptable* stdforms::member(const QString& name) {
    if (name == "form1" || name == "parent")
        return this;
    // A given name goes before a numbered one, and the window's own controls before the members of its bars.
    // A grid's columns are reached through the grid.
    Control* best = nullptr;
    // false sorts before true, and the name is compared first: a control in a bar with exactly
    // this name beats a window control that answers to it only through isNamed(). On a tie the one
    // made earlier stays.
    const auto rank = [&](const Control* control) {
        return std::pair(control->name().compare(name, Qt::CaseInsensitive) != 0, control->container() != nullptr);
    };
    for (const auto& control : controls_) {
        const auto* entry = dynamic_cast<const Entry*>(control.get());
        if (control->isNamed(name) && !(entry && entry->isColumn()) && (!best || rank(control.get()) < rank(best)))
            best = control.get();
    }
    return best;
}

std::optional<Value> stdforms::getProperty(const QString& name) {
    const Address address = request_.address.value_or(Address());
    // Both numbers are empty when bar is 0, as without an address. Otherwise they have two digits:
    // 3 gives "03" and 112 gives "12".
    const auto twoDigits = [&](int number) {
        return address.bar ? QString("%1").arg(number % 100, 2, 10, QChar('0')) : QString();
    };
    // These go before properties_, so an entry there under one of these names would never be read.
    const std::pair<const char*, Value> fixed[] = {{"name", programName_},
                                                   {"caption", caption()},
                                                   {"pcondflag", static_cast<int>(mode_)},
                                                   {"pnewflag", mode_ == EditMode::Add},
                                                   {"pupdmode", isEditing()},
                                                   {"puserright", rights_.marks},
                                                   {"pmenucol", twoDigits(address.pad)},
                                                   {"pmenurow", twoDigits(address.bar)}};
    for (const auto& [known, value] : fixed)
        if (name == known)
            return value;
    const auto found = properties_.find(name);
    return found == properties_.end() ? std::nullopt : std::optional(found->second);
}

/// The mode and the rights can only be read: a program that set them would pass round the rights.
bool stdforms::putProperty(const QString& name, const Value& value) {
    if (name == "caption")
        setWindowTitle(value.text());
    else if (properties_.contains(name))
        properties_[name] = value;
    else
        return false;
    // The value must be stored by now: neither this call nor paintBackground() is handed it.
    if (name == "top" || name == "left")
        moveAsPropertiesSay();
    if (name == "backcolor")
        paintBackground();
    return true;
}

bool stdforms::hasMethod(const QString& name) {
    return name == "refresh";
}

Value stdforms::callMethod(const QString&, const Values&) {
    // The name can be ignored because hasMethod() admits only "refresh"; a second method there
    // needs a distinction here.
    refresh();
    return true;
}

} // namespace nv
