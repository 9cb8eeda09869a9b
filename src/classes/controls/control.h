#pragma once

#include "platform/script/scriptable.h"

#include <functional>
#include <map>

class QKeyEvent;
class QLabel;
class QWidget;

namespace nv {

class stdforms;
class Station;

using Action = std::function<void()>;
using Condition = std::function<bool()>;

/// How the focus came to a control.
enum class Arrival { Forwards, Backwards, Mouse, Back };

/// One named element of a window. The form owns it and makes it through its own functions (`box`, `button` ...).
class Control : public Scriptable {
public:
    /// `className` gives it a second name, numbered in the order of making: `getkey1`, `getkey2`.
    Control(stdforms& form, const QString& className, const QString& name, const QString& caption = {});

    stdforms& form() const { return form_; }
    Station& station() const;
    const QString& name() const { return names_.first(); }
    bool isNamed(const QString& name) const { return names_.contains(name, Qt::CaseInsensitive); }

    const QString& caption() const { return caption_; }
    void setCaption(const QString& caption);
    virtual bool isVisible() const;
    void setVisible(bool visible) { visible_ = visible; }
    virtual bool isEnabled() const;
    void setEnabled(bool enabled) { enabled_ = enabled; }

    QWidget* widget() const { return widget_; }
    /// The label that stands before it in a row; null when it carries its caption itself.
    QLabel* label() const { return label_; }
    /// The bar, range or grid that it is part of, or null.
    Control* container() const { return container_; }
    /// What stands after it in the same place of a row.
    const std::vector<Control*>& followers() const { return followers_; }
    int columnSpan() const { return span_; }

    /// Called once, when a layout takes it.
    virtual void place() { placed_ = true; }
    /// Shows the present value and state. The form calls it after everything that the clerk does.
    virtual void refresh();

    /// Asked before it takes the focus; false refuses it.
    virtual bool When() { return false; }
    /// Asked before it gives the focus up: stores what was typed. False keeps the focus.
    virtual bool Valid() { return true; }
    virtual void GotFocus(Arrival arrival);
    /// Forgets what is being typed.
    virtual void dropEdit() {}
    /// These answer whether they used the key or click.
    virtual bool KeyPress(const QKeyEvent&) { return false; }
    virtual bool DblClick() { return false; }
    virtual bool RightClick() { return false; }
    /// Whether Enter, on its way from field to field, stops here. Tab stops wherever When allows.
    virtual bool stopsEnter() const { return true; }
    /// Whether a click gives it the focus.
    virtual bool takesClickFocus() const { return true; }

    /// One of its declared properties.
    const Value& property(const QString& name) const { return properties_.at(name); }

    Scriptable* member(const QString& name) override;
    std::optional<Value> getProperty(const QString& name) override;
    bool putProperty(const QString& name, const Value& value) override;
    bool hasMethod(const QString& name) override;
    Value callMethod(const QString& name, const Values& arguments) override;

protected:
    /// A plain value, by its name in lower case, that a site's program may read and set.
    void declareProperty(const QString& name, const Value& initial) { properties_[name] = initial; }
    void setWidget(QWidget* widget);
    /// Gives it a label for its caption.
    void makeLabel();
    void adopt(Control& member);
    const std::vector<Control*>& members() const { return members_; }
    /// Puts the caption wherever this kind of control shows it.
    virtual void showCaption();
    void follow(Control& follower);
    void setTip(const QString& tip);
    bool isPlaced() const { return placed_; }

    QStringList names_;
    Condition enabledWhen_;
    Condition visibleWhen_;
    int span_ = 1;

private:
    stdforms& form_;
    QString caption_;
    QWidget* widget_ = nullptr;
    QLabel* label_ = nullptr;
    Control* container_ = nullptr;
    Control* leader_ = nullptr;
    std::vector<Control*> members_;
    std::vector<Control*> followers_;
    std::map<QString, Value> properties_;
    bool visible_ = true;
    bool enabled_ = true;
    bool placed_ = false;
};

/// The settings that every control takes in its declaration. Each gives the control back, for the next one.
template <class Self>
class ControlOf : public Control {
public:
    using Control::Control;

    Self& named(const QString& name) {
        names_.prepend(name);
        return self();
    }
    Self& tip(const QString& text) {
        setTip(text);
        return self();
    }
    /// The conditions are asked again after everything that the clerk does.
    Self& enabledWhen(Condition condition) {
        enabledWhen_ = std::move(condition);
        return self();
    }
    Self& visibleWhen(Condition condition) {
        visibleWhen_ = std::move(condition);
        return self();
    }
    /// Takes that many of a row's label-and-box places.
    Self& span(int places) {
        span_ = places;
        return self();
    }
    /// Puts `follower` right after it: the name beside a code, a small button, a note.
    Self& with(Control& follower) {
        follow(follower);
        return self();
    }

private:
    Self& self() { return static_cast<Self&>(*this); }
};

} // namespace nv
