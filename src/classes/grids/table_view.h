#pragma once

#include "classes/grids/list_column.h"

#include <QTableView>

namespace nv {

class Station;

/// Draws a list of rows, asking only for those in sight. It keeps no selection and takes no keys: the grid that
/// owns it says which cell is current.
class TableView : public QTableView {
public:
    struct Highlight {
        int row = -1;
        int column = -1;       ///< Framed, unless it is -1.
        QColor rowColour;      ///< Of the current row; invalid leaves only the marker.
        int sortedColumn = -1; ///< Tinted, with its header.
    };

    TableView(Station& station, int visibleRows);

    void setColumns(std::vector<ListColumn> columns);
    const std::vector<ListColumn>& columns() const { return columns_; }
    void setRows(const RowList* rows);
    void setRowColour(std::function<QColor(const Row&)> colour) { rowColour_ = std::move(colour); }
    void setVisibleRows(int rows);
    /// Lets the columns of text give up width, down to their headings, so that all the columns fit before the grid
    /// scrolls sideways: for the lines of a document, each of which the clerk reads and types whole.
    void narrowToFit();
    /// A column of text is at most so many bytes wide, unless it is given the room of a wider window.
    void setWidestColumn(int bytes);
    /// Takes up changed rows and the current cell, and scrolls to that when it has moved.
    void showRows(const Highlight& highlight);

    int rowCount() const { return rows_ ? rows_->count() : 0; }
    QString textAt(int row, int column) const;
    /// The whole text of a cell that its column shows cut short; empty when the cell shows it whole.
    QString cutTextAt(int row, int column) const;
    QColor colourAt(int row, int column) const;
    QRect cellRect(int row, int column) const;
    /// The row that an up, down, page or Ctrl+Home/End key leads to from `row`; nothing for another key.
    std::optional<int> rowAfter(const QKeyEvent& key, int row) const;

    std::function<void(int row, int column)> clicked;
    std::function<void(int row, int column)> doubleClicked;
    /// The cells have moved on the screen.
    std::function<void()> shifted;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent*) override {}
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    class Model;
    class Painter;

    Value valueAt(int row, int column) const;
    /// A cell's text on one line, as far as a cell shows it.
    QString lineAt(int row, int column) const;
    const Field* fieldOf(int column) const;
    int bytesOf(int column) const;
    int naturalWidth(int column) const;
    int leastWidth(int column) const;
    void spreadColumns();
    /// Narrows the columns for which `narrows` holds by `shortfall` in all, none below its least width; leaves them
    /// when that is too much.
    void narrow(std::vector<int>& widths, const std::function<bool(int)>& narrows, int shortfall) const;

    Station& station_;
    Model* model_;
    std::vector<ListColumn> columns_;
    const RowList* rows_ = nullptr;
    std::function<QColor(const Row&)> rowColour_;
    Highlight highlight_;
    int visibleRows_;
    int widestColumn_;
    bool spreading_ = false;
    bool sizedByUser_ = false;
    bool narrowsToFit_ = false;
};

} // namespace nv
