/*
 * Keeps a current row and column over a list of rows and leaves the drawing to a TableView. Row
 * clicks and row keys end in goTo, which stores the row and runs the move action; the highlight
 * and the scrolling reach the view in refresh. The row may equal the row count, which means that
 * none is current. setRows must come before currentRow and key, as both read through the row
 * pointer.
 */
#include "classes/grids/showgrid.h"

#include "classes/forms/stdforms.h"
#include "classes/grids/table_view.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace nv {

showgrid::showgrid(stdforms& form, std::vector<ListColumn> columns)
    : ControlOf(form, "showgrid", {}), view_(new TableView(form.station(), 14)) {
    setWidget(view_);
    view_->setColumns(std::move(columns));
    view_->clicked = [this](int row, int column) {
        if (row >= 0 && column >= 0)
            this->form().act([&] {
                column_ = column;
                goTo(row);
            });
    };
    view_->doubleClicked = [this](int row, int column) {
        this->form().act([&] {
            goTo(row);
            // Without onChoose the count stays 0, so no column lies below it and the empty action
            // is not called.
            if (column < choosingColumns_)
                choose_();
        });
    };
}

showgrid& showgrid::setRows(const RowList& rows) {
    rows_ = &rows;
    row_ = 0;
    view_->setRows(&rows);
    view_->scrollToTop();
    return *this;
}

showgrid& showgrid::visibleRows(int rows) {
    view_->setVisibleRows(rows);
    return *this;
}

showgrid& showgrid::onChoose(Action action, int columns) {
    choose_ = std::move(action);
    choosingColumns_ = columns;
    return *this;
}

showgrid& showgrid::onMove(Action action) {
    moved_ = std::move(action);
    return *this;
}

showgrid& showgrid::rowColour(std::function<QColor(const Row&)> colour) {
    view_->setRowColour(std::move(colour));
    return *this;
}

showgrid& showgrid::markerOnly() {
    currentColour_ = QColor();
    return *this;
}

int showgrid::rowCount() const {
    return view_->rowCount();
}

void showgrid::goTo(int row) {
    // Clamps to the count, not to the last row: with 5 rows, 9 becomes 5, which leaves no row
    // current.
    row_ = std::clamp(row, 0, rowCount());
    if (moved_)
        moved_();
}

void showgrid::followShift(int places) {
    row_ = std::clamp(row_ + places, 0, rowCount());
    QScrollBar* bar = view_->verticalScrollBar();
    bar->setValue(bar->value() + places);
    // The shift may come while the grid paints its rows, which must not change their number under it.
    QMetaObject::invokeMethod(
        view_, [this] { refresh(); }, Qt::QueuedConnection);
}

Row showgrid::currentRow() const {
    return hasCurrentRow() ? rows_->at(row_) : Row(std::make_shared<Columns>(rows_->columns()));
}

Value showgrid::key() const {
    const ListColumn& first = view_->columns().front();
    const Row row = currentRow();
    return first.compute ? first.compute(row) : row[first.field];
}

void showgrid::refresh() {
    Control::refresh();
    // The rows may have become fewer since the last call; the row then falls to the count.
    row_ = std::min(row_, rowCount());
    view_->showRows({row_, column_, currentColour_, sortedColumn_});
}

bool showgrid::KeyPress(const QKeyEvent& key) {
    if (const auto row = view_->rowAfter(key, row_)) {
        goTo(*row);
        return true;
    }
    const int last = static_cast<int>(view_->columns().size()) - 1;
    switch (key.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
        column_ = std::clamp(column_ + (key.key() == Qt::Key_Left ? -1 : 1), 0, last);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (choose_ && column_ == 0)
            choose_();
        // Enter in another column is reported as unused, so the caller may still act on it.
        return choose_ && column_ == 0;
    default:
        return false;
    }
}

} // namespace nv
