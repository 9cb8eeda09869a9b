#pragma once

#include "classes/controls/control.h"
#include "classes/controls/shown_text.h"
#include "platform/store/cursor.h"

#include <map>

namespace nv {

/// A control that shows one value and, while the form adds or edits, takes it: in a row of the form or as a column
/// of a grid.
///
/// It is made from a field. A bare name ("ctmname") binds it to that field of the form's record, or of the grid's
/// rows. A definition ("tel C(20)") makes it hold a value of its own, as the boxes of a dialog do.
class Entry : public ControlOf<Entry> {
public:
    Entry(stdforms& form, const QString& className, const QString& field, const QString& caption);

    /// Binds it to another cursor's current row.
    Entry& in(Cursor& cursor);
    /// The cursor whose current row it shows, or in a grid whose every row; none for a value of its own.
    const Cursor* boundTo() const { return cursor_; }
    /// Shows what `compute` makes of the row, and takes no input.
    Entry& computedBy(std::function<Value(const Row&)> compute);
    Entry& initial(const Value& value);
    Entry& readOnly();
    Entry& readOnlyWhen(Condition condition);
    /// Read-only on the rows that pass `test`, as a grid column that some of its rows lock: the current row decides
    /// whether it takes input, and each row how its cell is shown.
    Entry& readOnlyIn(std::function<bool(const Row&)> test);
    /// As wide as that many Big5 bytes, in place of the width that its field gives it.
    Entry& chars(int bytes);
    /// Shows a number through a picture of nines, "999,999,999.99" or "99999.9999", and rounds what is typed to its
    /// decimals. Without one it keeps what is typed, to its field's width.
    Entry& mask(const QString& picture);
    /// A double-click appends a phrase from the phrase list.
    Entry& phrases();
    /// Takes the working date when it is entered empty.
    Entry& todayWhenEmpty();
    /// Holds a file's path, which is refused when it is too long, since a cut path names nothing.
    Entry& holdsPath();
    /// Enter and Tab pass over it; the mouse and the arrow keys still reach it.
    Entry& skipped();
    /// Takes only a time of day on the 24-hour clock, hh:mm or hh:mm:ss, or nothing.
    Entry& timeOfDay();

    Entry& onGotFocus(Action action);
    /// A click with the left button into it, whether or not it had the focus; only while it takes input.
    Entry& onClick(Action action);
    /// Asked when the focus is about to leave, with the new value in place. False, or a Refusal, keeps the focus.
    Entry& onValid(Condition condition);
    /// The clerk has given it another value: typed and accepted, picked, or ticked.
    Entry& onChange(Action action);
    /// The focus leaves, whether or not the value changed.
    Entry& onLeave(Action action);
    /// In place of the control's own double-click action; like that, only while it takes input.
    Entry& onDoubleClick(Action action);
    /// In place of what the key does elsewhere in the form.
    Entry& onKey(Qt::Key key, Action action);
    /// In place of the control's own right-click menu; like that, only while it takes input.
    Entry& onRightClick(Action action);

    const Field& field() const;
    Value value() const;
    Value valueIn(const Row& row) const;
    QString text() const { return value().text(); }
    Decimal number() const { return value().number(); }
    int integer() const { return value().integer(); }
    Date date() const { return value().date(); }
    bool flag() const { return value().flag(); }
    bool isBlank() const { return value().isEmpty(); }
    /// Stores a value without checks or events.
    void setValue(const Value& value);
    /// Takes a value as if the clerk had typed it: checked, then stored, with its change event.
    bool enter(const Value& value);

    /// Whether the clerk may change it now.
    virtual bool takesInput() const;
    bool isReadOnly() const;
    /// Whether it is read-only on that row.
    bool isReadOnlyIn(const Row& row) const;
    bool isSkipped() const { return skipped_; }
    bool isTimeOfDay() const { return timeOfDay_; }
    /// How wide it wants to be, in Big5 bytes.
    int bytesWide() const;
    const NumberMask& numberMask() const { return mask_; }

    /// Makes it a column of a grid over `rows`. `stored` is told whenever the clerk has changed a cell.
    virtual void becomeColumn(Cursor& rows, Action stored);
    bool isColumn() const { return static_cast<bool>(cellStored_); }

    void place() override;
    void refresh() override;
    bool When() override;
    bool Valid() override;
    void GotFocus(Arrival arrival) override;
    void dropEdit() override;
    bool KeyPress(const QKeyEvent& key) override;
    bool DblClick() override;
    bool RightClick() override;
    /// The clerk has clicked into it, and it has the focus.
    void Click();
    bool stopsEnter() const override { return !skipped_; }

    std::optional<Value> getProperty(const QString& name) override;
    bool putProperty(const QString& name, const Value& value) override;

protected:
    /// What the widget holds. Throws Refusal when that is no value of the field's kind.
    virtual Value typedValue() const = 0;
    virtual void show(const Value& value) = 0;
    /// Locks or opens the widget.
    virtual void showInputState(bool takesInput);
    /// Sizes the widget for a row of the form.
    virtual void fitWidth();
    /// The control's own test of the value in place.
    virtual bool check() { return true; }
    /// The control's own double-click action.
    virtual bool doubleClicked();
    /// What was typed has been refused, and stays there to be corrected.
    virtual void refused() {}

    /// The widget now holds something that is not stored.
    void markTyped() { typed_ = true; }
    /// Puts a value into the widget as though the clerk had typed it: it is checked and stored when the control is
    /// left, and a refused one stays there to be corrected.
    void propose(const Value& value);
    /// For controls that are chosen from and not typed in: stores the widget's value at once.
    void storeChoice();
    /// Opens a pick list at the place that the properties `pshowrow` and `pshowcol` give.
    std::optional<Value> pick(const QString& pickList, const Value& start);
    bool isPath() const { return holdsPath_; }
    bool hasOwnWidth() const { return chars_ > 0; }

private:
    bool accept(const std::optional<Value>& value);
    /// The time that a time box stores for a value; throws Refusal for one that is no time.
    QString timeIn(const Value& value) const;
    void store(const Value& value);

    QString fieldName_;
    std::optional<Field> ownField_;
    Value ownValue_;
    Cursor* cursor_;
    std::function<Value(const Row&)> compute_;
    Condition readOnlyWhen_;
    std::function<bool(const Row&)> readOnlyIn_;
    int chars_ = 0;
    NumberMask mask_;
    bool readOnly_ = false;
    bool phrases_ = false;
    bool todayWhenEmpty_ = false;
    bool holdsPath_ = false;
    bool skipped_ = false;
    bool timeOfDay_ = false;
    bool typed_ = false;

    std::vector<Action> gotFocus_;
    std::vector<Action> clicked_;
    std::vector<Condition> valid_;
    std::vector<Action> changed_;
    std::vector<Action> left_;
    Action doubleClick_;
    Action rightClick_;
    Action cellStored_;
    std::map<int, Action> keys_;
};

} // namespace nv
