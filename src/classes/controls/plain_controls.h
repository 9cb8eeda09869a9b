#pragma once

#include "classes/controls/control.h"

class QBoxLayout;

namespace nv {

/// A free-standing text: a note beside a box, a title, a warning.
class slabel : public ControlOf<slabel> {
public:
    slabel(stdforms& form, const QString& text);

    slabel& muted();
    slabel& heading();
    slabel& warning();
    /// Begins where the text after `lead` begins in a label above that opens with it: the later points of a numbered
    /// note stand under the first.
    slabel& hangsUnder(const QString& lead);
    /// Shows what `text` gives, asked again after everything that the clerk does.
    slabel& showing(std::function<QString()> text);

    void refresh() override;

protected:
    void showCaption() override;

private:
    QLabel* text_;
    std::function<QString()> showing_;
};

/// Any other widget as a control: it has a name and a place in the order of the focus.
class Custom : public ControlOf<Custom> {
public:
    Custom(stdforms& form, const QString& name, QWidget* widget, const QString& caption = {});

    /// Enter and Tab go to the widget itself, as an editor needs.
    Custom& keepsKeys();
    Custom& onRefresh(Action action);

    void refresh() override;
    bool When() override;
    bool KeyPress(const QKeyEvent& key) override;

private:
    Action refresh_;
    bool keepsKeys_ = false;
};

/// Controls side by side that have one name together: a bar, or the two boxes of a range.
class Strip : public ControlOf<Strip> {
public:
    Strip(stdforms& form, const QString& className, const QString& caption = {});

    template <class Member>
    Member& add(Member& member) {
        append(member);
        return member;
    }
    /// A thin upright line between two groups of buttons.
    void addDivider();
    /// What follows stands at the far end.
    void addStretch();

protected:
    QBoxLayout* layout() const { return layout_; }

private:
    void append(Control& member);

    QBoxLayout* layout_;
};

} // namespace nv
