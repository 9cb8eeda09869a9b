/*
 * Draws a RowList as a table: an inner model supplies the row count, headings and tooltips, while
 * a delegate reads values and colours from the view as it paints. The rows are not copied, so
 * after a change the owner calls showRows to bring the model's count into line and repaint.
 * spreadColumns works out the widths on new columns, new rows and a resize, until the user drags a
 * heading. Clicks and movements go out through callbacks, and keys are left to the owner.
 */
#include "classes/grids/table_view.h"

#include "classes/controls/shown_text.h"
#include "classes/look/theme.h"
#include "core/station.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <ranges>

namespace nv {
namespace {

constexpr int markerWidth = 16;
/// A line below the captions sets them off from the first row.
constexpr int headerHeight = theme::lineHeight + 1;
// Also the width taken for a memo or a column without a field, so a higher limit from
// setWidestColumn does not widen those.
constexpr int widestColumnBytes = 24;
/// A column of text narrowed to fit its grid keeps room for so many digits, or its heading.
constexpr int leastTextBytes = 6;
constexpr int widestList = 1080;
/// The widest that a grid within a window fits on a screen of 1280 points.
constexpr int widestFittingList = 1200;
const QColor headerColour(0xee, 0xf2, 0xee);
const QColor sortedHeaderColour(236, 236, 255);
const QColor sortedCellColour(128, 255, 128);

/// The strip at the left, with the mark of the current row.
class Markers : public QHeaderView {
public:
    // Holds a reference to the highlight's row, so that assigning a new highlight in showRows is
    // enough to move the mark at the next repaint.
    explicit Markers(const int& current) : QHeaderView(Qt::Vertical), current_(current) {}
    QSize sizeHint() const override { return {markerWidth, theme::lineHeight}; }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int row) const override {
        painter->fillRect(rect, headerColour);
        if (row != current_)
            return;
        const QPointF middle = QRectF(rect).center();
        const QPointF arrow[] = {middle + QPointF(-3, -5), middle + QPointF(4, 0), middle + QPointF(-3, 5)};
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme::accent);
        painter->drawPolygon(arrow, 3);
    }

private:
    const int& current_;
};

} // namespace

class TableView::Model : public QAbstractTableModel {
public:
    explicit Model(TableView& view) : QAbstractTableModel(&view), view_(view) {}

    int rowCount(const QModelIndex&) const override { return rows_; }
    int columnCount(const QModelIndex&) const override { return static_cast<int>(view_.columns_.size()); }
    /// The cells paint themselves; a cell cut short by its column shows its whole text where the pointer rests.
    QVariant data(const QModelIndex& cell, int role) const override {
        // The list may have lost rows that the model still counts until the next showRows; such a
        // row must not be read.
        if (role != Qt::ToolTipRole || cell.row() >= view_.rowCount())
            return {};
        try {
            const QString whole = view_.cutTextAt(cell.row(), cell.column());
            return whole.isEmpty() ? QVariant() : QVariant(whole);
        } catch (const Error&) {
            // A value that cannot be read gives no tip; the painter shows its error in the cell.
            return {};
        }
    }

    QVariant headerData(int column, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal)
            return {};
        if (role == Qt::DisplayRole)
            return theme::tidy(view_.columns_[column].caption);
        if (role == Qt::BackgroundRole)
            return column == view_.highlight_.sortedColumn ? sortedHeaderColour : headerColour;
        return {};
    }

    // Reports just the rows added or removed at the end, so the view keeps its place, which a
    // reset would lose. Going from 10 rows to 7 removes rows 7 to 9. The count must change between
    // the begin and end calls, as Qt requires of a model.
    void setRowCount(int rows) {
        if (rows > rows_) {
            beginInsertRows({}, rows_, rows - 1);
            rows_ = rows;
            endInsertRows();
        } else if (rows < rows_) {
            beginRemoveRows({}, rows, rows_ - 1);
            rows_ = rows;
            endRemoveRows();
        }
    }

    // Makes Qt ask again for the columns and their headings; the row count stays as it was.
    void reset() {
        beginResetModel();
        endResetModel();
    }

private:
    TableView& view_;
    int rows_ = 0;
};

class TableView::Painter : public QStyledItemDelegate {
public:
    explicit Painter(TableView& view) : QStyledItemDelegate(&view), view_(view) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& cell) const override {
        if (cell.row() >= view_.rowCount())
            return;
        // Saved outside the try, so that the restore below undoes the pen and brush whether or not
        // the cell fails.
        painter->save();
        try {
            paintCell(painter, option, cell.row(), cell.column());
        } catch (const Error& error) {
            // No dialog can open in the middle of painting, so the cell itself shows what went wrong.
            painter->setPen(theme::warning);
            painter->drawText(option.rect, Qt::AlignVCenter, error.message());
        }
        painter->restore();
    }

private:
    void paintCell(QPainter* painter, const QStyleOptionViewItem& option, int row, int column) const {
        const ListColumn& spec = view_.columns_[column];
        const Value value = view_.valueAt(row, column);
        painter->fillRect(option.rect, view_.colourAt(row, column));
        QStyleOptionButton button;
        button.palette = option.palette;
        button.state = QStyle::State_Enabled | (spec.tick && value.flag() ? QStyle::State_On : QStyle::State_Off);
        if (spec.tick) {
            button.rect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, {15, 15}, option.rect);
            view_.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &button, painter);
        } else if (spec.button) {
            button.rect = option.rect.adjusted(3, 2, -3, -2);
            button.text = theme::tidy(value.text());
            view_.style()->drawControl(QStyle::CE_PushButton, &button, painter);
        } else {
            const QRect room = option.rect.adjusted(5, 0, -5, 0);
            const bool number = value.kind() == Value::Kind::Number;
            const QString line = view_.lineAt(row, column);
            painter->setPen(theme::ink);
            painter->drawText(room, Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft),
                              option.fontMetrics.elidedText(line, Qt::ElideRight, room.width()));
        }
        if (row == view_.highlight_.row && column == view_.highlight_.column && view_.hasFocus()) {
            painter->setPen(theme::accent);
            // An outline one pixel wide covers one pixel more than its rectangle each way, so the
            // rectangle is shrunk to keep the frame inside the cell.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }

    TableView& view_;
};

TableView::TableView(Station& station, int visibleRows)
    : station_(station), model_(new Model(*this)), visibleRows_(visibleRows), widestColumn_(widestColumnBytes) {
    setVerticalHeader(new Markers(highlight_.row));
    setModel(model_);
    setItemDelegate(new Painter(*this));
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    setCornerButtonEnabled(false);
    setTabKeyNavigation(false);
    setAutoScroll(false);
    setHorizontalScrollMode(ScrollPerPixel);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(theme::lineHeight);
    horizontalHeader()->setFixedHeight(headerHeight);
    horizontalHeader()->setSectionsClickable(false);
    QPalette colours = palette();
    colours.setColor(QPalette::Button, headerColour);
    setPalette(colours);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] {
        // The signal also comes for the widths that spreadColumns sets, which spreading_ tells
        // apart. A change with the pointer over the heading counts as the user's and ends
        // automatic spreading until the columns take a new shape. While spreading, shifted is held
        // back, since the columns are then only partly set.
        sizedByUser_ |= !spreading_ && horizontalHeader()->underMouse();
        if (shifted && !spreading_)
            shifted();
    });
}

void TableView::setColumns(std::vector<ListColumn> columns) {
    const auto same = [](const ListColumn& left, const ListColumn& right) {
        return left.caption == right.caption && left.hidden == right.hidden && left.chars == right.chars;
    };
    // Caption, hidden and chars make up the shape. An owner may therefore describe its columns
    // anew at each refresh without losing the widths that the user dragged; other changes, such as
    // a new compute function, are taken over without a new layout.
    const bool reshaped = !std::ranges::equal(columns, columns_, same);
    columns_ = std::move(columns);
    if (!reshaped)
        return;
    model_->reset();
    // Must come before spreadColumns, which returns at once while this is set.
    sizedByUser_ = false;
    spreadColumns();
    updateGeometry();
}

void TableView::setRows(const RowList* rows) {
    rows_ = rows;
    model_->setRowCount(rowCount());
    // Widths depend on the types and sizes of the fields, which are known only through the rows.
    spreadColumns();
}

void TableView::setVisibleRows(int rows) {
    visibleRows_ = rows;
}

void TableView::narrowToFit() {
    narrowsToFit_ = true;
    spreadColumns();
}

void TableView::setWidestColumn(int bytes) {
    widestColumn_ = bytes;
    spreadColumns();
    updateGeometry();
}

void TableView::showRows(const Highlight& highlight) {
    const bool moved = highlight.row != highlight_.row || highlight.column != highlight_.column;
    highlight_ = highlight;
    // The model must know of new rows before an index can be made for one of them.
    model_->setRowCount(rowCount());
    // Scrolls only when the cell has moved, so that a plain refresh does not undo the user's own
    // scrolling.
    if (moved && highlight.row >= 0 && highlight.row < rowCount()) {
        // Brings the ranges of the scroll bars up to date with rows just added, lest scrollTo stop
        // short of them.
        updateGeometries();
        const int across = horizontalScrollBar()->value();
        scrollTo(model_->index(highlight.row, std::max(highlight.column, 0)));
        // With no current column, column 0 merely serves to name a cell in the row, so the
        // sideways position is put back.
        if (highlight.column < 0)
            horizontalScrollBar()->setValue(across);
    }
    viewport()->update();
    verticalHeader()->viewport()->update();
    horizontalHeader()->viewport()->update();
}

// Null without rows, or when they have no such field, as may happen with a computed column.
// Callers then use default widths.
const Field* TableView::fieldOf(int column) const {
    const int index = rows_ ? rows_->columns().indexOf(columns_[column].field) : -1;
    return index < 0 ? nullptr : &rows_->columns().at(index);
}

// A compute function goes before the field. Either way the row is read from the list, so the rows
// must be set and the row lie within their count.
Value TableView::valueAt(int row, int column) const {
    const ListColumn& spec = columns_.at(column);
    return spec.compute ? spec.compute(rows_->at(row)) : rows_->at(row)[spec.field];
}

QString TableView::textAt(int row, int column) const {
    return shownText(valueAt(row, column), columns_[column].mask, station_.dateFormat());
}

QString TableView::lineAt(int row, int column) const {
    // Cut before the replacing, so that a long memo is searched no further than 200 characters. A
    // carriage return with a line feed becomes two spaces.
    return textAt(row, column).left(200).replace('\r', ' ').replace('\n', ' ');
}

QString TableView::cutTextAt(int row, int column) const {
    const ListColumn& spec = columns_[column];
    if (spec.tick || spec.button || spec.hidden)
        return {};
    // A cell keeps a margin of five points on either side of its text.
    const int room = columnWidth(column) - 10;
    // Measures the line as the painter draws it, but returns the full text with its inner line
    // breaks, for which the tip has room.
    if (fontMetrics().horizontalAdvance(lineAt(row, column)) <= room)
        return {};
    return textAt(row, column).trimmed();
}

// The first rule that applies wins: current row, sorted column, the row's own colour, locked cell,
// white. A row with a colour of its own therefore does not show which of its cells are locked.
QColor TableView::colourAt(int row, int column) const {
    if (row == highlight_.row && highlight_.rowColour.isValid())
        return highlight_.rowColour;
    // The same in every row: where the current row is not coloured, its marker alone shows it.
    if (column == highlight_.sortedColumn)
        return sortedCellColour;
    if (const QColor own = rowColour_ ? rowColour_(rows_->at(row)) : QColor(); own.isValid())
        return own;
    const auto& locked = columns_[column].locked;
    return locked && locked(rows_->at(row)) ? theme::lockedBox : QColor(Qt::white);
}

QRect TableView::cellRect(int row, int column) const {
    return visualRect(model_->index(row, column));
}

// A tick takes 2 bytes even when chars is given; otherwise a given chars goes before the field.
// Types with no width of their own to go by count as 10.
int TableView::bytesOf(int column) const {
    const ListColumn& spec = columns_[column];
    const Field* field = fieldOf(column);
    if (spec.tick || spec.chars > 0)
        return spec.tick ? 2 : spec.chars;
    if (!field || field->type == FieldType::Memo)
        return widestColumnBytes;
    return field->type == FieldType::Character || field->type == FieldType::Numeric ? field->width : 10;
}

int TableView::naturalWidth(int column) const {
    if (columns_[column].hidden)
        return 0;
    const Field* field = fieldOf(column);
    const bool isAmount = field && field->isNumber() && columns_[column].chars == 0;
    // With the starting limit of 24, a text of 40 bytes counts as 24, and a number of 15 as 11. A
    // number with chars given falls under the general limit instead. The heading with its margin
    // can still make the column wider.
    const int bytes = std::min(bytesOf(column), isAmount ? 11 : widestColumn_);
    return std::max(theme::widthOf(bytes) - 2,
                    fontMetrics().horizontalAdvance(theme::tidy(columns_[column].caption)) + 16);
}

int TableView::leastWidth(int column) const {
    const Field* field = fieldOf(column);
    const bool keepsWidth = columns_[column].tick || (field && (field->isNumber() || field->type == FieldType::Date));
    if (columns_[column].hidden || keepsWidth)
        return naturalWidth(column);
    const int heading = fontMetrics().horizontalAdvance(theme::tidy(columns_[column].caption)) + 16;
    // The outer minimum matters for short fields: one of 3 bytes may be narrower than the 6-byte
    // floor. Without it the least width could exceed the natural one, and narrow would count
    // negative room.
    return std::min(naturalWidth(column), std::max(heading, theme::widthOf(leastTextBytes) - 2));
}

/// Spare width goes to the columns of long text, else to those of any text, else to all alike. In a grid that narrows
/// to fit, a shortfall comes out of the columns of text, each by its width over its heading, when that lets all the
/// columns fit the window; numbers, dates and ticks keep their width. Otherwise the grid scrolls sideways.
void TableView::spreadColumns() {
    if (sizedByUser_)
        return;
    const int count = static_cast<int>(columns_.size());
    const auto isShown = [&](int column) { return !columns_[column].hidden; };
    // Judged before the limit on width is applied, so a text of 40 bytes is long even where the
    // limit is set below 20.
    const auto isLong = [&](int column) { return isShown(column) && bytesOf(column) >= 20; };
    // A column without a field counts as text. So does a date, but leastWidth gives it nothing to
    // lose when the grid narrows.
    const auto isText = [&](int column) {
        const Field* field = fieldOf(column);
        return isShown(column) && !columns_[column].tick && !(field && field->isNumber());
    };
    std::vector<int> widths(count);
    int spare = viewport()->width();
    // Afterwards spare is the window's width less all the natural widths: negative when they do
    // not fit.
    for (int column = 0; column < count; ++column)
        spare -= widths[column] = naturalWidth(column);
    const auto any = [&](const auto& kind) { return std::ranges::any_of(std::views::iota(0, count), kind); };
    const bool anyLong = any(isLong);
    const bool anyText = any(isText);
    const auto shares = [&](int column) {
        return anyLong ? isLong(column) : anyText ? isText(column) : isShown(column);
    };
    if (spare > 0) {
        int sharers = static_cast<int>(std::ranges::count_if(std::views::iota(0, count), shares));
        for (int column = 0; column < count; ++column) {
            // Dividing what is left by the sharers left also hands out the remainder: 100 points
            // among 3 columns go as 33, 33 and 34. No division takes place when nothing shares.
            const int share = shares(column) ? spare / sharers-- : 0;
            spare -= share;
            widths[column] += share;
        }
    }
    // Sharing has brought any surplus down to 0, so a negative value here is a true shortfall.
    if (spare < 0 && narrowsToFit_)
        narrow(widths, isText, -spare);
    const QScopedValueRollback spreading(spreading_, true);
    for (int column = 0; column < count; ++column) {
        setColumnHidden(column, columns_[column].hidden);
        setColumnWidth(column, widths[column]);
    }
}

void TableView::narrow(std::vector<int>& widths, const std::function<bool(int)>& narrows, int shortfall) const {
    int room = 0;
    for (int column = 0; column < static_cast<int>(widths.size()); ++column)
        room += narrows(column) ? widths[column] - leastWidth(column) : 0;
    // Columns so many that narrowed they still do not fit keep their widths, and the grid scrolls.
    if (shortfall > room)
        return;
    for (int column = 0; column < static_cast<int>(widths.size()) && shortfall > 0; ++column) {
        if (!narrows(column))
            continue;
        // Each gives up a share of the shortfall as large as its share of the room.
        const int own = widths[column] - leastWidth(column);
        // Rounded up, so that the cuts add up to the whole shortfall. With rooms of 30 and 10 and
        // a shortfall of 10, the first gives (10 * 30 + 39) / 40 = 8, and the second (2 * 10 + 9)
        // / 10 = 2. As the shortfall starts no larger than the room and stays so, no column is cut
        // below its least width, and room is not 0 here.
        const int cut = (shortfall * own + room - 1) / room;
        room -= own;
        shortfall -= cut;
        widths[column] -= cut;
    }
}

// Asks for the natural width up to a limit, which is normally 1080. In a grid that narrows, a
// least width of 1150 raises the limit to 1150, while one of 1300 is past what a screen has, so
// the limit stays 1080 and the height includes the sideways bar.
QSize TableView::sizeHint() const {
    const int bar = verticalScrollBar()->sizeHint().width();
    const int frame = 2 * frameWidth();
    int width = markerWidth + bar + frame;
    int least = width;
    for (int column = 0; column < static_cast<int>(columns_.size()); ++column) {
        width += naturalWidth(column);
        least += leastWidth(column);
    }
    // A grid that narrows to fit asks for the room that all its columns need, narrowed, when a screen has it.
    const int widest = narrowsToFit_ && least <= widestFittingList ? std::max(least, widestList) : widestList;
    const int height = headerHeight + visibleRows_ * theme::lineHeight + frame;
    // Room for the bar across only when the columns will not fit, even narrowed, lest a part of a row show beneath
    // the last.
    const bool fits = width <= widest || (narrowsToFit_ && least <= widest);
    return {std::min(width, widest), fits ? height : height + bar};
}

QSize TableView::minimumSizeHint() const {
    // One line more than the rows, for the headings: a layout may squeeze the grid to three rows
    // and 320 points, but a grid that asks for less keeps its own smaller size.
    return {std::min(sizeHint().width(), 320), (std::min(visibleRows_, 3) + 1) * theme::lineHeight};
}

std::optional<int> TableView::rowAfter(const QKeyEvent& key, int row) const {
    const bool control = key.modifiers() & Qt::ControlModifier;
    // A page is one row less than the window holds, so that a row stays in sight as a link: 10
    // lines move by 9. A very low window still moves by 1.
    const int page = std::max(1, viewport()->height() / theme::lineHeight - 1);
    if (key.modifiers() & Qt::AltModifier)
        return std::nullopt;
    // Home and End without Ctrl count only while the view itself has the focus; in an editor laid
    // over a cell they belong to the caret.
    std::optional<int> target;
    if (key.key() == Qt::Key_Up || key.key() == Qt::Key_Down)
        target = row + (key.key() == Qt::Key_Up ? -1 : 1);
    else if (!control && (key.key() == Qt::Key_PageUp || key.key() == Qt::Key_PageDown))
        target = row + (key.key() == Qt::Key_PageUp ? -page : page);
    else if ((control || hasFocus()) && (key.key() == Qt::Key_Home || key.key() == Qt::Key_End))
        target = key.key() == Qt::Key_Home ? 0 : rowCount();
    // The lower bound is applied last, so an empty list gives 0 and not -1. End aims at the row
    // count and is brought back to the last row here.
    return target ? std::optional(std::max(0, std::min(*target, rowCount() - 1))) : std::nullopt;
}

// The base class is not called, so Qt moves no current cell of its own. Below the last row or
// beyond the last column the callback receives -1, which the owners must expect.
void TableView::mousePressEvent(QMouseEvent* event) {
    if (clicked && event->button() == Qt::LeftButton)
        clicked(rowAt(event->pos().y()), columnAt(event->pos().x()));
}

// Qt sends this in place of the second press, so clicked has already run once for the first.
// Unlike there, a place outside the cells is dropped.
void TableView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex cell = indexAt(event->pos());
    if (doubleClicked && cell.isValid() && event->button() == Qt::LeftButton)
        doubleClicked(cell.row(), cell.column());
}

void TableView::keyPressEvent(QKeyEvent* event) {
    // An ignored key goes on to the parent widget, and Qt's own movement between cells does not
    // start.
    event->ignore();
}

void TableView::focusInEvent(QFocusEvent* event) {
    // Passes over the item view's handler, which would make a cell current on its own. The repaint
    // is needed because the frame of the current cell depends on the focus.
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

void TableView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    spreadColumns();
    // A lower window may have lost the current row from sight. A change of width alone does not
    // scroll back to it.
    if (highlight_.row >= 0 && highlight_.row < rowCount() && event->oldSize().height() != event->size().height())
        scrollTo(model_->index(highlight_.row, std::max(highlight_.column, 0)));
    // Called once the columns and the scroll position are settled, since spreading does not report
    // its own changes.
    if (shifted)
        shifted();
}

void TableView::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    if (shifted)
        shifted();
}

} // namespace nv
