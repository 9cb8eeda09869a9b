/*
 * Keeps the program's windows in one frame and decides which of them gets the user's input.
 * bringUp makes a form, runs its Init, puts it in a frame and activates it; run then also waits in
 * an event loop until the form closes. `windows_` is in order of opening, and blocking, stacking
 * and the choice of the next window rest on that order. Input events for the whole application
 * pass through eventFilter, which swallows those for a blocked or busy window and gives the rest
 * to the form's focus controller. A closed form moves to `closed_` and is destroyed later, from
 * the event loop.
 */
#include "classes/desk/desk.h"

#include "classes/desk/window_frame.h"
#include "classes/desk/window_procedures.h"
#include "classes/forms/focus_controller.h"
#include "classes/forms/stdforms.h"
#include "classes/look/theme.h"
#include "platform/os/window_buttons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QTimer>

namespace nv {
namespace {

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
        return true;
    default:
        return false;
    }
}

void waitForEvents(const std::function<bool()>& done) {
    // `done` is asked before the first wait, so a form that closed during Init does not hold up
    // its caller. WaitForMoreEvents sleeps between events instead of spinning.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

} // namespace

Desk::Desk(Station& station, const Registry& registry)
    : station_(station), registry_(registry), waiter_(waitForEvents) {
    theme::apply();
    setCentralWidget(new QWidget);
    theme::setBackground(workspace(), theme::workspace);
    resize(1280, 720);
    qApp->installEventFilter(this);
    offerWindowProcedures(*this);
    // The guarded pointer lets the station ask even after the desk is gone; the answer is then an
    // empty list.
    station.watchUnsavedEntries(
        [desk = QPointer<Desk>(this)] { return desk ? desk->unsavedWindows() : QStringList(); });
}

Desk::~Desk() {
    qApp->removeEventFilter(this);
    active_ = nullptr;
    while (!windows_.empty()) // Newest first: a window may use the cursors of the one that opened it.
        windows_.pop_back();
}

stdforms& Desk::open(const QString& name, Request request) {
    return *bringUp(name, std::move(request), false);
}

std::optional<Value> Desk::run(const QString& name, Request request) {
    const std::shared_ptr<stdforms> form = bringUp(name, std::move(request), true);
    waiter_([&] { return form->isClosed(); });
    // The pass that closed() asked for may have skipped this form, since `form` here still counted
    // as an owner. This one runs from the event loop, after that pointer has gone.
    discardClosedLater();
    return form->result();
}

std::shared_ptr<stdforms> Desk::bringUp(const QString& name, Request request, bool modal) {
    const std::shared_ptr<stdforms> form = registry_.factory(name)({*this, name.toLower(), std::move(request)});
    // Set before Init, so that the form's own setup already finds itself modal.
    if (modal)
        form->setKind(WindowKind::Modal);
    form->Init();
    if (form->isClosed()) {
        // A form that closed itself in Init gets no frame. `closed_` keeps it alive, so the
        // reference that open returns still points to a form.
        closed_.push_back(form);
        return form;
    }
    auto* frame = new WindowFrame(*form, workspace());
    // Entered before activate, because restack finds the frames through `windows_`.
    windows_.push_back({form, frame});
    frame->show();
    activate(*form);
    if (windowsChanged_)
        windowsChanged_();
    form->start();
    return form;
}

void Desk::closed(stdforms& form) {
    const auto found = std::ranges::find(windows_, &form, [](const Window& window) { return window.form.get(); });
    if (found == windows_.end())
        return;
    found->frame->hide();
    // Shared with `closed_` before the erase: `form` is a reference, and its code may still be
    // running.
    closed_.push_back(found->form);
    windows_.erase(found);
    discardClosedLater();

    if (active_ == &form)
        active_ = nullptr;
    // If another window was active, it stays so; otherwise the opener is next. When that one is
    // closed or blocked, the newest window takes over.
    stdforms* next = active_ ? active_ : form.opener();
    if (!next || next->isClosed() || isBlocked(*next))
        next = windows_.empty() ? nullptr : windows_.back().form.get();
    if (next)
        activate(*next);
    else
        restack();
    if (windowsChanged_)
        windowsChanged_();
}

void Desk::discardClosedLater() {
    QTimer::singleShot(0, this, [this] {
        // A count of 1 means that `closed_` is the last owner. A form that is busy or still held
        // elsewhere stays until a later pass.
        std::erase_if(closed_, [](const auto& form) { return !form->isBusy() && form.use_count() == 1; });
    });
}

std::vector<stdforms*> Desk::windows() const {
    std::vector<stdforms*> forms;
    for (const Window& window : windows_)
        forms.push_back(window.form.get());
    return forms;
}

QStringList Desk::unsavedWindows() const {
    QStringList captions;
    for (const Window& window : windows_)
        if (window.form->isEditing() && window.form->namedBy("pcmdmenu"))
            captions << theme::tidy(window.form->caption());
    return captions;
}

stdforms* Desk::find(const QString& name) const {
    for (auto window = windows_.rbegin(); window != windows_.rend(); ++window)
        if (window->form->name().compare(name, Qt::CaseInsensitive) == 0)
            return window->form.get();
    return nullptr;
}

void Desk::activate(stdforms& form) {
    active_ = &form;
    restack();
    form.focus().resume();
}

bool Desk::isBlocked(const stdforms& form) const {
    // A floating window lies beneath no other, except the one that it is waiting for.
    if (form.kind() == WindowKind::Floating && !form.isBusy())
        return false;
    // Looks from the newest window back to `form`: with A, then modal B, then C open, A is
    // blocked, but B and C are not. A modal window does not block itself, as the search stops
    // there.
    for (auto window = windows_.rbegin(); window != windows_.rend() && window->form.get() != &form; ++window)
        if (window->form->kind() == WindowKind::Modal)
            return true;
    return false;
}

bool Desk::hasModalWindow() const {
    return std::ranges::any_of(windows_, [](const Window& window) { return window.form->kind() == WindowKind::Modal; });
}

void Desk::restack() {
    for (const Window& window : windows_) {
        const bool active = window.form.get() == active_;
        window.frame->setActive(active);
        if (active && window.form->kind() != WindowKind::Backdrop)
            window.frame->raise();
    }
    // Of several backdrops, the newest is the one that shows.
    for (auto window = windows_.rbegin(); window != windows_.rend(); ++window)
        if (window->form->kind() == WindowKind::Backdrop)
            window->frame->lower();
    // Comes after the active window was raised, so that free floating windows end above it.
    for (const Window& window : windows_)
        if (window.form->kind() == WindowKind::Floating && !isBlocked(*window.form))
            window.frame->raise();
    if (QWidget* menu = menuWidget())
        menu->setEnabled(!hasModalWindow());
}

bool Desk::guard(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const Refusal& refusal) {
        station_.msgbox(refusal.message());
    } catch (const std::exception& failure) {
        // The "W" is put in front here because a refusal's text brings its own first letter, as in
        // textget, and an exception's does not.
        station_.msgbox("W" + QString::fromUtf8(failure.what()));
    }
    return false;
}

stdforms* Desk::windowOf(const QWidget* widget) const {
    // isAncestorOf holds within one top-level window, so a popup menu belongs to no form and its
    // input goes on unrouted.
    for (const Window& window : windows_)
        if (window.frame == widget || window.frame->isAncestorOf(widget))
            return window.form.get();
    return nullptr;
}

bool Desk::eventFilter(QObject* target, QEvent* event) {
    return target->isWidgetType() && isInput(event->type()) && routeInput(static_cast<QWidget*>(target), event);
}

bool Desk::routeInput(QWidget* target, QEvent* event) {
    stdforms* form = windowOf(target);
    if (!form)
        return false;
    const bool pressed = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
    if (isBlocked(*form) || form->isBusy()) {
        if (pressed && active_)
            active_->focus().resume();
        // An accepted event is not offered to the parent widgets. A drag is left unaccepted, or Qt
        // would take the blocked window for a place to drop.
        event->setAccepted(event->type() != QEvent::DragEnter);
        return true;
    }
    // Activated first, so that the form's focus is restored before its controller sees the click.
    if (pressed && form != active_)
        activate(*form);
    return form->focus().filter(target, event);
}

void Desk::closeEvent(QCloseEvent* event) {
    // The program is left through 結束, or with the system's session, which asks it otherwise: a close that the window
    // system sends (the system menu's Close, Alt+F4, a window manager) ends nothing, whatever its menu showed.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    // A window is left through its own buttons, so that no entry is lost to a stray click on the frame.
    for (auto window = windows_.rbegin(); window != windows_.rend(); ++window) {
        // Backdrops and floating windows do not hold up the close. Of the others, the newest is
        // activated and named in the message.
        if (window->form->kind() == WindowKind::Modal || window->form->kind() == WindowKind::Modeless) {
            event->ignore();
            activate(*window->form);
            station_.msgbox("S請先關閉「" + window->form->caption().trimmed() + "」");
            return;
        }
    }
    event->accept();
}

bool Desk::nativeEvent(const QByteArray& type, void* message, qintptr* result) {
    return os::keepsCloseGreyed(type, message, result) || QMainWindow::nativeEvent(type, message, result);
}

} // namespace nv
