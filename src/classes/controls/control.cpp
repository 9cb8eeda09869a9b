#include "classes/controls/control.h"

#include "classes/forms/focus_controller.h"
#include "classes/forms/stdforms.h"
#include "classes/look/theme.h"

#include <QLabel>

namespace nv {
namespace {

void showIf(QWidget* widget, bool visible) {
    if (widget->isHidden() == visible)
        widget->setVisible(visible);
}

} // namespace

Control::Control(stdforms& form, const QString& className, const QString& name, const QString& caption)
    : form_(form), caption_(caption) {
    if (!name.isEmpty())
        names_ << name;
    names_ << form.nextNameOf(className);
}

Station& Control::station() const {
    return form_.station();
}

void Control::setWidget(QWidget* widget) {
    widget_ = widget;
    widget->setParent(&form_);
    widget->hide();
}

void Control::makeLabel() {
    label_ = new QLabel(&form_);
    label_->hide();
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label_->setFixedHeight(theme::lineHeight);
    showCaption();
}

void Control::setCaption(const QString& caption) {
    caption_ = caption;
    showCaption();
}

void Control::showCaption() {
    if (label_)
        label_->setText(theme::tidy(caption_));
}

void Control::setTip(const QString& tip) {
    widget_->setToolTip(tip);
}

void Control::adopt(Control& member) {
    member.container_ = this;
    members_.push_back(&member);
}

void Control::follow(Control& follower) {
    follower.leader_ = this;
    followers_.push_back(&follower);
}

bool Control::isVisible() const {
    return visible_ && (!visibleWhen_ || visibleWhen_()) && (!leader_ || leader_->isVisible()) &&
           (!container_ || container_->isVisible());
}

bool Control::isEnabled() const {
    return enabled_ && (!enabledWhen_ || enabledWhen_()) && (!container_ || container_->isEnabled());
}

void Control::refresh() {
    if (!placed_)
        return;
    showIf(widget_, isVisible());
    widget_->setEnabled(isEnabled());
    if (label_)
        showIf(label_, isVisible() && !caption_.isEmpty());
}

void Control::GotFocus(Arrival) {
    widget_->setFocus();
}

Scriptable* Control::member(const QString& name) {
    // A given name goes before one that is numbered across the whole window.
    auto found = std::ranges::find_if(
        members_, [&](Control* member) { return member->name().compare(name, Qt::CaseInsensitive) == 0; });
    if (found == members_.end())
        found = std::ranges::find_if(members_, [&](Control* member) { return member->isNamed(name); });
    if (found != members_.end())
        return *found;
    // A field is one object here, so the paths to its box, its label and its column header all end at it.
    return name == "text1" || name == "label1" || name == "header1" ? this : nullptr;
}

std::optional<Value> Control::getProperty(const QString& name) {
    if (name == "name")
        return this->name();
    if (name == "caption")
        return caption_;
    if (name == "visible")
        return isVisible();
    if (name == "enabled")
        return isEnabled();
    if (name == "tooltiptext")
        return widget_->toolTip();
    if (name == "width")
        return widget_->width();
    return properties_.contains(name) ? std::optional(property(name)) : std::nullopt;
}

bool Control::putProperty(const QString& name, const Value& value) {
    QWidget* lettering = label_ ? label_ : widget_;
    if (name == "caption")
        setCaption(value.text());
    else if (name == "visible")
        setVisible(value.flag());
    else if (name == "enabled")
        setEnabled(value.flag());
    else if (name == "tooltiptext")
        setTip(value.text());
    else if (name == "width")
        widget_->setFixedWidth(std::max(0, value.integer()));
    else if (name == "forecolor")
        theme::setTextColour(lettering, theme::colourOf(value.integer()));
    else if (name == "fontbold")
        theme::setBold(lettering, value.flag());
    else if (properties_.contains(name))
        properties_[name] = value;
    else
        return false;
    return true;
}

bool Control::hasMethod(const QString& name) {
    return name == "setfocus";
}

Value Control::callMethod(const QString&, const Values&) {
    return form_.focus().moveTo(*this);
}

} // namespace nv
