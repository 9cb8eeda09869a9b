/*
 * Wraps plain Qt widgets as controls of a form: a text label, any ready-made widget, and a row
 * that holds other controls. Each constructor hands its widget to setWidget before the steps that
 * work on it. On a refresh, the label and the wrapped widget let the base class go first and then
 * call the function that the form gave them, if there is one. The row fills from left to right, in
 * the order in which members, dividers and stretches are added.
 */
#include "classes/controls/plain_controls.h"

#include "classes/look/theme.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>

namespace nv {

slabel::slabel(stdforms& form, const QString& text) : ControlOf(form, "slabel", {}, text), text_(new QLabel) {
    setWidget(text_);
    text_->setTextFormat(Qt::PlainText);
    showCaption();
}

slabel& slabel::muted() {
    theme::setTextColour(text_, theme::mutedInk);
    return *this;
}

slabel& slabel::hangsUnder(const QString& lead) {
    // Measured in the font that the label has at this call; a font set later does not move the
    // indent.
    text_->setIndent(text_->fontMetrics().horizontalAdvance(lead));
    return *this;
}

slabel& slabel::heading() {
    theme::setTextColour(text_, theme::accent);
    theme::setBold(text_);
    return *this;
}

slabel& slabel::warning() {
    theme::setTextColour(text_, theme::warning);
    return *this;
}

slabel& slabel::showing(std::function<QString()> text) {
    showing_ = std::move(text);
    return *this;
}

void slabel::refresh() {
    Control::refresh();
    if (showing_)
        setCaption(showing_());
}

void slabel::showCaption() {
    // A text that `showing_` gave is shown as it stands; a fixed caption is tidied first.
    text_->setText(showing_ ? caption() : theme::tidy(caption()));
}

Custom::Custom(stdforms& form, const QString& name, QWidget* widget, const QString& caption)
    : ControlOf(form, "custom", name, caption) {
    setWidget(widget);
    makeLabel();
}

Custom& Custom::keepsKeys() {
    keepsKeys_ = true;
    return *this;
}

Custom& Custom::onRefresh(Action action) {
    refresh_ = std::move(action);
    return *this;
}

void Custom::refresh() {
    Control::refresh();
    if (refresh_)
        refresh_();
}

bool Custom::When() {
    return isVisible() && isEnabled() && widget()->focusPolicy() != Qt::NoFocus;
}

bool Custom::KeyPress(const QKeyEvent& key) {
    const bool moves = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter || key.key() == Qt::Key_Tab;
    if (!keepsKeys_ || !moves || key.modifiers() & Qt::ControlModifier)
        return false;
    // Straight to the widget: sent in the ordinary way, the key would come back to the focus controller.
    const std::unique_ptr<QKeyEvent> copy(key.clone());
    // QWidget::event is protected and QObject::event public, hence the cast; the call is virtual
    // and still reaches the widget's own handler.
    static_cast<QObject*>(widget())->event(copy.get());
    return true;
}

Strip::Strip(stdforms& form, const QString& className, const QString& caption)
    : ControlOf(form, className, {}, caption) {
    setWidget(new QWidget);
    makeLabel();
    layout_ = new QBoxLayout(QBoxLayout::LeftToRight, widget());
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(2);
}

// Followers are appended by the same method, so they stand right after their member and bring
// their own followers along.
void Strip::append(Control& member) {
    adopt(member);
    member.place();
    layout_->addWidget(member.widget());
    for (Control* follower : member.followers())
        append(*follower);
}

void Strip::addDivider() {
    auto* divider = new QWidget;
    divider->setFixedSize(1, 20);
    theme::setBackground(divider, theme::line);
    layout_->addSpacing(4);
    layout_->addWidget(divider);
    layout_->addSpacing(4);
}

void Strip::addStretch() {
    layout_->addStretch();
}

} // namespace nv
