/*
 * Defines the procedures through which site programs reach the desk and its active window.
 * offerWindowProcedures hands the station a hook, and the hook defines them on the program run it
 * is given. They hold the desk by reference, so it must outlive that run.
 */
#include "classes/desk/window_procedures.h"

#include "classes/controls/edit_menu.h"
#include "classes/forms/stdforms.h"
#include "core/scripting/program_run.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace nv {
namespace {

constexpr int enterKeyCode = 13;

/// The value of a property of the active window, by a path such as "ctmname.enabled"; false when there is none.
Value isSenabled(Desk& desk, const QString& path) {
    // The last part of the path names the property and the parts before it the member:
    // "a.b.enabled" asks a.b for "enabled". Without a dot the window itself is asked.
    Scriptable* object = desk.activeWindow();
    if (object && path.contains('.'))
        object = object->memberAt(path.section('.', 0, -2));
    return object ? object->getProperty(path.section('.', -1).trimmed().toLower()).value_or(false) : false;
}

void defineWindowProcedures(ProgramRun& run, Desk& desk) {
    run.define("isnullobj", [&desk](Given given) { return desk.isOpen(given.text(0).section('.', 0, 0).trimmed()); });
    run.define("isSenabled", [&desk](Given given) { return isSenabled(desk, given.text(0)); });
    // The key is posted, not sent, so the focused control receives it only once events are handled
    // again. The event queue owns the new event.
    run.defineCommand("appendkey", [&desk](Given given) {
        const auto mode = static_cast<EditMode>(given.integer(1));
        if (given.integer(0) == enterKeyCode && (mode == EditMode::Add || mode == EditMode::Edit) && desk.focusWidget())
            QCoreApplication::postEvent(desk.focusWidget(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, {}));
    });
    run.defineCommand("tool_menu_model", [&desk](Given) {
        if (desk.activeWindow())
            showEditMenu(*desk.activeWindow(), {},
                         {{"剪  下", "覆  製", "貼 上", "全 選"}, {"Cut", "Copy", "Paste", "Select All"}});
    });
}

} // namespace

void offerWindowProcedures(Desk& desk) {
    // The hook may be called after the desk is gone; the QPointer is then null and nothing is
    // defined.
    desk.station().extendPrograms([desk = QPointer<Desk>(&desk)](ProgramRun& run) {
        if (desk)
            defineWindowProcedures(run, *desk);
    });
}

} // namespace nv
