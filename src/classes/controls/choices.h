#pragma once

// The controls whose value is chosen and not typed.

#include "classes/controls/box_entry.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QSpinBox;

namespace nv {

/// A drop-down list that stores the chosen text. Other text may be typed unless it is listOnly().
class combo : public BoxEntry<QComboBox> {
public:
    combo(stdforms& form, const QString& field, const QString& caption, const QStringList& items);

    /// Offers `valueField` of every row of a table, with `besideField` shown after it when one is given.
    combo& from(const QString& table, const QString& valueField, const QString& orderBy,
                const QString& besideField = {});
    combo& listOnly();
    void setItems(const QStringList& items);
    QStringList items() const;
    /// The place of the value in the list, from 0; -1 when it is not there.
    int index() const { return static_cast<int>(items().indexOf(text())); }

    QComboBox* comboBox() const { return box_; }

protected:
    Value typedValue() const override;
    void show(const Value& value) override;
    void fitWidth() override;
};

/// A check box over a logical field, or over a number that is 1 when ticked.
class chkbox : public Entry {
public:
    chkbox(stdforms& form, const QString& field, const QString& caption);

protected:
    Value typedValue() const override;
    void show(const Value& value) override;
    void showCaption() override;
    void fitWidth() override;

private:
    QCheckBox* box_;
};

/// An option group. Its value is the number of the chosen option, from 1; 0 shows none. One that holds its own
/// value starts at 1.
class opkey : public Entry {
public:
    opkey(stdforms& form, const QString& field, const QString& caption, const QStringList& options);

    /// One option to a line.
    opkey& stacked();
    /// One option to a line, each with its note beside it; the notes begin in one column.
    opkey& noted(const QStringList& notes);
    int optionCount() const;
    QButtonGroup* buttons() const { return group_; }

    void GotFocus(Arrival arrival) override;
    bool KeyPress(const QKeyEvent& key) override;

protected:
    Value typedValue() const override;
    void show(const Value& value) override;
    void fitWidth() override;

private:
    QButtonGroup* group_;
};

/// A whole number between two bounds, with up and down arrows.
class spin : public BoxEntry<QSpinBox> {
public:
    spin(stdforms& form, const QString& field, const QString& caption, int lowest, int highest);

    void GotFocus(Arrival arrival) override;

protected:
    Value typedValue() const override;
    void show(const Value& value) override;
    void fitWidth() override;
};

} // namespace nv
