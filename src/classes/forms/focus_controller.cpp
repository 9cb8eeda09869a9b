/*
 * Decides which control of a window has the focus, and leads keys and clicks to it. Events come in
 * through filter, which hands them to keyPressed, mousePressed or rightClicked; these run the
 * handlers inside form_.act. Another control becomes current only through moveTo, which settles
 * the present one first, while moveOn picks its target from the order of the layouts. current_ and
 * settled_ carry the state from one event to the next: input clears settled_ and a passed Valid
 * sets it, so unchanged contents are not checked twice.
 */
#include "classes/forms/focus_controller.h"

#include "classes/forms/stdforms.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>

namespace nv {
namespace {

/// Those of a grid go row by row, whatever the order in which they were put there.
std::vector<QLayoutItem*> itemsOf(const QLayout* layout) {
    // The map sorts by row, then by column. Outside a grid the row is the item's index, which
    // keeps the layout's own order. In a grid, an item at (0, 3) that was added before one at (0,
    // 1) comes out after it. A null layout gives an empty list.
    std::map<std::pair<int, int>, QLayoutItem*> placed;
    for (int index = 0; layout && index < layout->count(); ++index) {
        int row = index, column = 0, span = 0;
        if (const auto* grid = qobject_cast<const QGridLayout*>(layout))
            grid->getItemPosition(index, &row, &column, &span, &span);
        placed[{row, column}] = layout->itemAt(index);
    }
    std::vector<QLayoutItem*> items;
    for (const auto& [place, item] : placed)
        items.push_back(item);
    return items;
}

void collect(const stdforms& form, QLayoutItem* item, std::vector<Control*>& found) {
    QLayout* layout = item->layout();
    if (QWidget* widget = item->widget()) {
        // controlOf answers for a control's label as well, so the comparison lets the control in
        // only at its main widget.
        if (Control* control = form.controlOf(widget); control && control->widget() == widget)
            found.push_back(control);
        layout = widget->layout();
    }
    for (QLayoutItem* inner : itemsOf(layout))
        collect(form, inner, found);
}

bool isEnter(const QKeyEvent& key) {
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

// Null unless Alt is the only modifier held. Qt's codes from Key_0 to Key_Z equal the characters,
// so Alt with the S key gives a capital S.
QChar accessKeyOf(const QKeyEvent& key) {
    const bool plain = key.key() >= Qt::Key_0 && key.key() <= Qt::Key_Z;
    return key.modifiers() == Qt::AltModifier && plain ? QChar(key.key()) : QChar();
}

// Passes over buttons that are hidden or refuse the focus, so two pages may each have a button
// with the same key.
scmdbtn* buttonWhere(const stdforms& form, const std::function<bool(const scmdbtn&)>& wanted) {
    for (scmdbtn* button : form.controlsOf<scmdbtn>())
        if (wanted(*button) && button->When() && button->widget()->isVisibleTo(&form))
            return button;
    return nullptr;
}

scmdbtn* buttonWithKey(const stdforms& form, QChar key) {
    return key.isNull() ? nullptr : buttonWhere(form, [&](const scmdbtn& button) { return button.accessKey() == key; });
}

/// A column's box belongs to its grid, which has the focus as a whole.
Control* focusTarget(Control* control) {
    const auto* entry = dynamic_cast<Entry*>(control);
    return entry && entry->isColumn() ? entry->container() : control;
}

} // namespace

std::vector<Control*> FocusController::readingOrder() const {
    std::vector<Control*> order;
    for (Panel* area : {&form_.body(), &form_.footer(), &form_.toolbar()})
        collect(form_, area->layout(), order);
    return order;
}

bool FocusController::accepts(Control& control) const {
    // collect also finds the controls on pages that are not shown; isVisibleTo keeps the focus off
    // them.
    return control.When() && control.widget()->isVisibleTo(&form_);
}

bool FocusController::settle() {
    if (!current_ || settled_)
        return true;
    bool accepted = false;
    const Control* leaving = current_;
    settled_ = true; // A handler that sends the focus elsewhere must not start this check anew.
    form_.desk().guard([&] { accepted = current_->Valid(); });
    // If Valid has moved the focus, current_ is now a control that nobody has checked, so it must
    // not count as settled.
    settled_ = accepted && current_ == leaving;
    return accepted && !form_.isClosed();
}

void FocusController::dropEdit() {
    if (current_)
        current_->dropEdit();
}

void FocusController::release() {
    dropEdit();
    current_ = nullptr;
}

bool FocusController::moveTo(Control& wanted, Arrival arrival) {
    Control& target = *focusTarget(&wanted);
    // Already there: neither Valid nor GotFocus runs again.
    if (&target == current_)
        return target.When();
    if (!target.When() || !settle())
        return false;
    form_.reveal(target);
    form_.refresh();
    // Showing the target and refreshing the form can change the answer of When, so it is asked a
    // second time before current_ changes.
    if (!target.When())
        return false;
    current_ = &target;
    settled_ = false;
    target.GotFocus(arrival);
    return true;
}

void FocusController::moveOn(Arrival direction, bool byEnter) {
    const Control* from = current_;
    if (!settle() || current_ != from) // Leaving a box may itself have sent the focus somewhere.
        return;
    form_.refresh();
    std::vector<Control*> order = readingOrder();
    if (direction == Arrival::Backwards)
        std::ranges::reverse(order);
    // Starts the search just after the current control and puts that control last. With A, B, C, D
    // and the focus on B, the order becomes C, D, A, B; backwards it is A, D, C, B. With no
    // current control the order stays as it is.
    if (const auto here = std::ranges::find(order, current_); here != order.end())
        std::rotate(order.begin(), here + 1, order.end());
    for (Control* control : order) {
        if (accepts(*control) && (!byEnter || control->stopsEnter())) {
            // The first control that fits ends the search, even if moveTo is then refused.
            moveTo(*control, direction);
            return;
        }
    }
}

void FocusController::moveToFirst() {
    // With no current control, moveOn has nothing to settle and starts at the top. The second pass
    // also takes controls that Enter skips, such as a stdpage.
    release();
    moveOn();
    if (!current_)
        moveOn(Arrival::Forwards, false);
}

void FocusController::resume() {
    if (form_.isClosed() || form_.desk().activeWindow() != &form_)
        return;
    if (current_ && !current_->When())
        release();
    const QWidget* holder = form_.window()->focusWidget();
    if (!current_)
        form_.setFocus();
    else if (!holder || focusTarget(form_.controlOf(holder)) != current_)
        current_->GotFocus(Arrival::Back);
}

bool FocusController::filter(QWidget* target, QEvent* event) {
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The window's own access keys go before the menu's.
        const bool ours = buttonWithKey(form_, accessKeyOf(*static_cast<QKeyEvent*>(event)));
        // An accepted ShortcutOverride makes Qt deliver the key as an ordinary KeyPress instead of
        // firing a shortcut; windowKey then clicks the button.
        event->setAccepted(ours);
        return ours;
    }
    case QEvent::KeyPress:
        // A key that its widget passes up to its parents has been seen here already.
        return (target == form_.focusWidget() || !form_.focusWidget()) && keyPressed(*static_cast<QKeyEvent*>(event));
    case QEvent::InputMethod:
        // Text composed by an input method comes without ordinary key presses, so the control must
        // be unsettled here too.
        settled_ = false;
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return mousePressed(target, *static_cast<QMouseEvent*>(event));
    case QEvent::ContextMenu:
        event->accept();
        return rightClicked(target);
    default: {
        // The wheel and dropped text must not change a field behind the clerk's back.
        const auto* entry = dynamic_cast<Entry*>(form_.controlOf(target));
        const bool scrolls = event->type() == QEvent::Wheel && dynamic_cast<const textget*>(entry);
        event->ignore();
        return entry && !scrolls;
    }
    }
}

bool FocusController::keyPressed(const QKeyEvent& key) {
    settled_ = false;
    bool used = true;
    // The control is asked first, then the form, then the window's own keys; the first to use the
    // key ends the chain.
    form_.act([&] { used = (current_ && current_->KeyPress(key)) || form_.KeyPress(key) || windowKey(key); });
    return used;
}

bool FocusController::windowKey(const QKeyEvent& key) {
    const bool control = key.modifiers() & Qt::ControlModifier;
    if (isEnter(key) || key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) {
        moveOn(key.key() == Qt::Key_Backtab ? Arrival::Backwards : Arrival::Forwards, isEnter(key));
        return true;
    }
    if (control && (key.key() == Qt::Key_PageDown || key.key() == Qt::Key_PageUp)) {
        for (stdpage* pages : form_.controlsOf<stdpage>())
            pages->turnTo(pages->activePage() + (key.key() == Qt::Key_PageDown ? 1 : -1));
        return true;
    }
    if (key.key() >= Qt::Key_F5 && key.key() <= Qt::Key_F12) {
        // F5 looks for pfocus_f5 and F12 for pfocus_f12. The key counts as used even if no control
        // has that name.
        if (Control* target = form_.namedBy(QString("pfocus_f%1").arg(key.key() - Qt::Key_F1 + 1)))
            moveTo(*target);
        return true;
    }

    scmdbtn* button = buttonWithKey(form_, accessKeyOf(key));
    if ((key.key() == Qt::Key_F3 || key.key() == Qt::Key_F4) && form_.namedBy("pcmdmenu"))
        button = buttonWithKey(form_, key.key() == Qt::Key_F3 ? 'S' : 'U');
    else if (key.key() == Qt::Key_Escape)
        button = buttonWhere(form_, &scmdbtn::isCancel);
    // A key held down clicks just once, though its repeats still count as used.
    if (button && !key.isAutoRepeat())
        button->Click();
    // Left to Qt, these would be typed as letters, open a list, or walk the focus past our checks.
    const bool arrow = key.key() >= Qt::Key_Left && key.key() <= Qt::Key_Down;
    const bool onButton = dynamic_cast<scmdbtn*>(current_) || dynamic_cast<chkbox*>(current_);
    // Qt numbers the arrows Left, Up, Right, Down, so those up to Key_Up lead backwards.
    if (arrow && onButton)
        moveOn(key.key() <= Qt::Key_Up ? Arrival::Backwards : Arrival::Forwards, false);
    return button || !accessKeyOf(key).isNull() || key.key() == Qt::Key_F4 || (arrow && onButton);
}

bool FocusController::mousePressed(QWidget* target, const QMouseEvent& event) {
    Control* control = form_.controlOf(target);
    const bool onLabel = control && target == control->label();
    if (!control || onLabel || !control->takesClickFocus() || qobject_cast<QScrollBar*>(target)) {
        resume();
        return false;
    }
    bool used = true;
    settled_ = false;
    form_.act([&] {
        const bool entered = moveTo(*control, Arrival::Mouse);
        // A control that refuses the focus still gets its double click, but one that could not be
        // entered because the current control would not let go does not.
        if (event.type() == QEvent::MouseButtonDblClick && event.button() == Qt::LeftButton &&
            (entered || !control->When()) && control->DblClick())
            return;
        if (auto* entry = dynamic_cast<Entry*>(control);
            entry && entered && event.type() == QEvent::MouseButtonPress && event.button() == Qt::LeftButton)
            entry->Click();
        // A message on the way has swallowed the release of this click, so the widget must not get its press.
        const bool released = event.spontaneous() && !(QGuiApplication::mouseButtons() & event.button()) &&
                              QGuiApplication::platformName() != "offscreen";
        // The press is kept from the widget when the focus stayed elsewhere although the control
        // would take it, and from an Entry that could not be entered. Other controls that refuse
        // the focus still get the press.
        used = (!entered && (control->When() || dynamic_cast<Entry*>(control))) || released;
    });
    return used;
}

bool FocusController::rightClicked(QWidget* target) {
    if (!form_.isAncestorOf(target) && target != &form_)
        return true;
    Control* control = form_.controlOf(target);
    if (dynamic_cast<Custom*>(control))
        return false;
    // A cell whose range copies on it leaves the right click to the whole range.
    if (auto* range = control ? dynamic_cast<Range*>(control->container()) : nullptr;
        range && range->copiesOn(*control))
        control = range;
    settled_ = false;
    form_.act([&] {
        // The form's own handler runs only where there is no control, or where the control has not
        // used the click and refuses the focus.
        if (!control || (!control->RightClick() && !control->When()))
            form_.RightClick();
    });
    return true;
}

} // namespace nv
