#pragma once

#include "classes/controls/entry.h"
#include "classes/grids/list_column.h"

#include <QColor>

namespace nv {

class scmdbtn;
class TableView;

/// The grid in which the lines of a document, or the rows of a code table, are typed, with its buttons that insert,
/// delete and copy a row. It edits its cursor and never saves it.
///
/// A column is an ordinary entry control, bound to the cursor's current row and laid over the current cell, so a
/// cell is checked and stored just as a box is. A row gets its line number as soon as anything is typed in it.
class xbrowse : public ControlOf<xbrowse> {
public:
    xbrowse(stdforms& form, Cursor& rows);

    template <class... Entries>
    xbrowse& columns(Entries&... entries) {
        (addColumn(entries), ...);
        return *this;
    }
    void addColumn(Entry& entry);
    /// A column with the same button in every row. It works in any mode, on the row that it makes current.
    xbrowse& buttonColumn(const QString& caption, const QString& text, Action action);

    xbrowse& visibleRows(int rows);
    /// Lets a grid of few columns show a long text in full: its columns may be so many bytes wide, not 24.
    xbrowse& widestColumn(int bytes);
    xbrowse& withoutRowButtons();
    /// Rows are added at the end only, and the delete button is the one row button offered.
    xbrowse& onlyDeleteButton();
    /// The rows are given: none is added or removed by hand.
    xbrowse& fixedRows();
    xbrowse& rowColour(std::function<QColor(const Row&)> colour);
    /// A row shows its number in `field` as soon as it begins, `number` giving it from the row's place. A row that
    /// holds nothing else is still empty: Enter leaves it, and a save drops it.
    xbrowse& numbersRowsIn(const QString& field, std::function<Value(int place)> number);
    /// A cell was changed, or a row inserted, deleted or copied: the moment to work out totals.
    xbrowse& onChange(Action action);
    /// Adjusts the copy that the copy button has just made.
    xbrowse& onCopy(std::function<void(Row&)> adjust);
    /// Enter or a double-click in a column that takes no typing, on the row that is current then.
    xbrowse& onChoose(const QString& column, Action action);

    Cursor& rows() const { return rows_; }
    /// By name; throws Error when there is none.
    Entry& column(const QString& name) const;
    int indexOf(const QString& name) const;
    /// Gives the focus to a cell. False when the cell or box that has it keeps it.
    bool goToCell(int row, int column);
    /// The column that is being typed in, or null.
    Entry* editor() const { return editor_; }
    TableView& view() const { return *view_; }

    void refresh() override;
    bool When() override { return isVisible() && isEnabled(); }
    bool Valid() override;
    void GotFocus(Arrival arrival) override;
    void dropEdit() override;
    bool KeyPress(const QKeyEvent& key) override;
    bool RightClick() override { return true; }
    bool stopsEnter() const override;
    Scriptable* member(const QString& name) override;
    std::optional<Value> getProperty(const QString& name) override;
    bool putProperty(const QString& name, const Value& value) override;

private:
    struct Column {
        Entry* entry;
        Action button;
        Action chosen = {};
    };

    bool hasFocus() const;
    bool isUntouched(const Row& row) const;
    void beginRow();
    bool canGrow() const;
    bool isStop(int column) const;
    std::optional<int> nextStop(int from, int step) const;
    bool moveTo(int row, int column, Arrival arrival);
    void enterCell(Arrival arrival);
    bool step(int direction, bool byEnter);
    bool moveDown();
    void clickCell(int row, int column);
    void activateCell();
    bool chooseCell();
    void placeEditor();
    ListColumn describe(const Column& column) const;

    QString lineField() const;
    void numberCurrentRow();
    void rowsChanged(bool renumber);
    void insertRow();
    void deleteRow();
    void copyRow();

    Cursor& rows_;
    TableView* view_;
    std::vector<Column> columns_;
    std::vector<scmdbtn*> buttons_;
    Entry* editor_ = nullptr;
    int column_ = 0;
    bool fixedRows_ = false;
    std::vector<Action> changed_;
    std::function<void(Row&)> copied_;
    QString numberField_;
    std::function<Value(int)> number_;
};

} // namespace nv
