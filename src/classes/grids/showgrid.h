#pragma once

#include "classes/controls/control.h"
#include "classes/grids/list_column.h"

#include <QColor>

namespace nv {

class TableView;

/// A read-only list from which the clerk chooses a row: the body of pick lists, result lists and browse windows.
class showgrid : public ControlOf<showgrid> {
public:
    showgrid(stdforms& form, std::vector<ListColumn> columns);

    /// The rows outlive the list, or the next call. The first becomes current.
    showgrid& setRows(const RowList& rows);
    showgrid& visibleRows(int rows);
    /// Enter in the first column, or a double-click in one of the first `columns` columns.
    showgrid& onChoose(Action action, int columns = 2);
    /// Another row has become the current one.
    showgrid& onMove(Action action);
    /// An invalid colour leaves the row white.
    showgrid& rowColour(std::function<QColor(const Row&)> colour);
    /// Shows the current row by its marker alone, where colour means something else.
    showgrid& markerOnly();
    /// Tints the column by which the rows are ordered; -1 for none.
    void markSorted(int column) { sortedColumn_ = column; }

    int rowCount() const;
    /// rowCount() when no row is current.
    int position() const { return row_; }
    void goTo(int row);
    /// The rows have moved `places` places in the list, as a list whose places were estimated does when it meets its
    /// true beginning: the same row stays current, and the same rows in sight.
    void followShift(int places);
    void goToColumn(int column) { column_ = column; }
    /// An empty row when none is current.
    Row currentRow() const;
    bool hasCurrentRow() const { return row_ < rowCount(); }
    /// What the first column shows in the current row.
    Value key() const;

    TableView& view() const { return *view_; }

    void refresh() override;
    bool When() override { return isVisible() && isEnabled(); }
    bool KeyPress(const QKeyEvent& key) override;
    bool RightClick() override { return true; }
    Scriptable* member(const QString& name) override;

private:
    TableView* view_;
    const RowList* rows_ = nullptr;
    std::vector<std::unique_ptr<Scriptable>> columnObjects_; ///< Made as site programs ask for them.
    Action choose_;
    Action moved_;
    int choosingColumns_ = 0;
    int row_ = 0;
    int column_ = 0;
    int sortedColumn_ = -1;
    QColor currentColour_{128, 255, 255};
};

} // namespace nv
