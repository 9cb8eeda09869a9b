/*
 * Turns a Qt push button into a control whose mouse clicks, keys and program calls all end in one
 * place, press. There the form's pending entry is stored, dropped or left alone, as the button was
 * set up, and then the action runs if the button can still be pressed. The setup methods return
 * the button, so that a form can chain them. The access key is read from the caption, which also
 * gives the text that is drawn.
 */
#include "classes/controls/scmdbtn.h"

#include "classes/forms/focus_controller.h"
#include "classes/forms/stdforms.h"
#include "classes/look/house_style.h"
#include "classes/look/theme.h"

#include <QKeyEvent>
#include <QPushButton>

namespace nv {
namespace {

const QString accessMark = "\\<";

} // namespace

scmdbtn::scmdbtn(stdforms& form, const QString& name, const QString& caption, Action action)
    : ControlOf(form, "scmdbtn", name, caption), button_(new QPushButton), action_(std::move(action)) {
    setWidget(button_);
    // Tab reaches the button, but a click does not take the focus: the box being typed in keeps it
    // until press has dealt with the entry.
    button_->setFocusPolicy(Qt::TabFocus);
    button_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    button_->setIconSize({18, 18});
    showCaption();
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { Click(); });
}

scmdbtn& scmdbtn::icon(const QString& name) {
    button_->setIcon(theme::icon(name));
    if (caption().isEmpty())
        button_->setFixedSize(theme::lineHeight + 2, theme::lineHeight);
    return *this;
}

scmdbtn& scmdbtn::needs(Right right) {
    right_ = right;
    return *this;
}

scmdbtn& scmdbtn::whileEditing() {
    return enabledWhen([this] { return form().isEditing(); });
}

scmdbtn& scmdbtn::prominent() {
    button_->setProperty(HouseStyle::prominent, true);
    return *this;
}

scmdbtn& scmdbtn::dropsEdit() {
    pendingEdit_ = PendingEdit::Dropped;
    return *this;
}

scmdbtn& scmdbtn::cancels() {
    cancels_ = true;
    return dropsEdit();
}

scmdbtn& scmdbtn::keepsEdit() {
    pendingEdit_ = PendingEdit::Kept;
    return *this;
}

scmdbtn& scmdbtn::flat() {
    button_->setFlat(true);
    return *this;
}

scmdbtn& scmdbtn::stacked() {
    button_->setProperty(HouseStyle::stacked, true);
    button_->setIconSize({24, 24});
    return *this;
}

scmdbtn& scmdbtn::onClick(Action action) {
    action_ = std::move(action);
    return *this;
}

scmdbtn& scmdbtn::onRightClick(Action action) {
    rightClick_ = std::move(action);
    return *this;
}

QChar scmdbtn::accessKey() const {
    // The key is the first character after the mark: "存檔\<S" gives S, and a caption without the
    // mark gives a null QChar.
    const QString marked = caption().section(accessMark, 1);
    return marked.isEmpty() ? QChar() : marked.front().toUpper();
}

void scmdbtn::showCaption() {
    // A literal & is doubled before the mark becomes one; in the other order the access key's own
    // & would be doubled too.
    QString text = theme::tidy(caption()).replace('&', "&&");
    // A mark before the last character is moved into brackets: "存檔\<S" has 5 characters, loses its
    // last 3 and becomes "存檔(&S)". A mark further forward stays in its place, as a plain &.
    if (text.size() > 3 && text.chopped(1).endsWith(accessMark))
        text = text.chopped(3).trimmed() + "(&" + text.back() + ')';
    button_->setText(text.replace(accessMark, "&"));
    // The form's focus controller serves the access keys, so that they reach the active window alone.
    button_->setShortcut({});
}

bool scmdbtn::isVisible() const {
    return Control::isVisible() && (!right_ || form().allows(*right_));
}

bool scmdbtn::When() {
    return isVisible() && isEnabled();
}

bool scmdbtn::stopsEnter() const {
    return button_->property(HouseStyle::prominent).toBool();
}

bool scmdbtn::Click() {
    return press(action_);
}

bool scmdbtn::RightClick() {
    if (rightClick_)
        press(rightClick_);
    return true;
}

// The action is a copy, so it stays whole even if it replaces `action_` through onClick while it
// runs.
bool scmdbtn::press(Action action) {
    if (form().isClosed() || !When())
        return false;
    bool pressed = false;
    form().act([&] {
        FocusController& focus = form().focus();
        if (pendingEdit_ == PendingEdit::Dropped)
            focus.dropEdit();
        // When() is asked a second time because settling the entry can change what the button
        // depends on. A refused entry leaves `pressed` false, and the action does not run.
        pressed = (pendingEdit_ != PendingEdit::Stored || focus.settle()) && When();
        if (pressed)
            action();
    });
    return pressed;
}

bool scmdbtn::KeyPress(const QKeyEvent& key) {
    if (key.key() != Qt::Key_Return && key.key() != Qt::Key_Enter && key.key() != Qt::Key_Space)
        return false;
    // A key held down presses once; its repeats are still taken, so that they do not go on to
    // other handlers.
    if (!key.isAutoRepeat())
        Click();
    return true;
}

bool scmdbtn::hasMethod(const QString& name) {
    return name == "click" || Control::hasMethod(name);
}

Value scmdbtn::callMethod(const QString& name, const Values& arguments) {
    return name == "click" ? Value(Click()) : Control::callMethod(name, arguments);
}

} // namespace nv
