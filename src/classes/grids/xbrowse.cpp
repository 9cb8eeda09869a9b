/*
 * Edits the rows of a cursor in a table, laying the entry of the current column over the current
 * cell while a TableView paints the rest. The cursor's position is the current row, column_ the
 * current column, and editor_ is null where nothing can be typed. Clicks and keys reach a cell
 * through moveTo, which settles the entry in hand, moves the cursor and calls enterCell. refresh
 * then describes the columns from their entries, passes them to the view and puts the editor in
 * place.
 */
#include "classes/grids/xbrowse.h"

#include "classes/forms/focus_controller.h"
#include "classes/forms/stdforms.h"
#include "classes/grids/table_view.h"
#include "classes/look/theme.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

namespace nv {
namespace {

// Such a cell gets no editor: the view paints the box, and activateCell switches it.
bool isTick(const Entry& entry) {
    return dynamic_cast<const chkbox*>(&entry);
}

/// Left and right move the caret within a cell, and go on to the next cell only from the end of its text.
bool caretCanMove(const Entry* editor, int direction) {
    const QWidget* widget = editor ? editor->widget() : nullptr;
    const auto* edit = qobject_cast<const QLineEdit*>(widget);
    if (widget && !edit)
        edit = widget->findChild<QLineEdit*>();
    // Text wholly selected, or empty, lets the arrow leave the cell at once. Otherwise, in "abc"
    // with the caret after "a", both arrows stay within the text; after "c", the right one leaves.
    if (!edit || edit->selectionLength() == edit->text().size())
        return false;
    return direction < 0 ? edit->cursorPosition() > 0 : edit->cursorPosition() < edit->text().size();
}

} // namespace

xbrowse::xbrowse(stdforms& form, Cursor& rows)
    : ControlOf(form, "xbrowse", rows.alias()), rows_(rows), view_(new TableView(form.station(), 8)) {
    view_->narrowToFit();
    setWidget(new QWidget);
    view_->setRows(&rows);
    view_->clicked = [this](int row, int column) { this->form().act([&] { clickCell(row, column); }); };
    // An open editor takes the double-click first, then the column's choose action, then the tick
    // or button. The first press has already activated the cell through clicked, so a tick box
    // follows both presses.
    view_->doubleClicked = [this](int, int) {
        this->form().act([&] {
            if (editor_)
                editor_->DblClick();
            else if (!chooseCell())
                activateCell();
        });
    };
    view_->shifted = [this] { placeEditor(); };

    auto* strip = new QVBoxLayout;
    strip->setSpacing(4);
    const auto addButton = [&](const char* name, const char* icon, const QString& tip, void (xbrowse::*action)()) {
        scmdbtn& button = form.iconButton(name, icon, tip, [this, action] { (this->*action)(); }).whileEditing();
        adopt(button);
        button.place();
        strip->addWidget(button.widget());
        buttons_.push_back(&button);
    };
    // The order counts: onlyDeleteButton and the line below find the buttons by their index.
    addButton("scmdbtn1", "insert_row", station().text("插入一行", "Insert a row"), &xbrowse::insertRow);
    addButton("scmdbtn2", "delete_row", station().text("刪除一行", "Delete a row"), &xbrowse::deleteRow);
    addButton("scmdbtn3", "copy_row", station().text("覆製一行", "Copy a row"), &xbrowse::copyRow);
    buttons_[1]->keepsEdit();
    strip->addStretch();

    auto* layout = new QHBoxLayout(widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(view_, 1);
    layout->addLayout(strip);
}

void xbrowse::addColumn(Entry& entry) {
    adopt(entry);
    entry.becomeColumn(rows_, [this] {
        numberCurrentRow();
        rowsChanged(false);
    });
    // The cell rectangles are in the viewport's coordinates, so the editor must be its child to
    // land on its cell.
    entry.widget()->setParent(view_->viewport());
    entry.widget()->hide();
    columns_.push_back({&entry, {}});
}

// The button is an entry with the same computed text in each row. addColumn puts it last, which is
// where its action is then stored.
xbrowse& xbrowse::buttonColumn(const QString& caption, const QString& text, Action action) {
    addColumn(form().computed("button C(8)", caption, [text](const Row&) { return text; }));
    columns_.back().button = std::move(action);
    return *this;
}

xbrowse& xbrowse::visibleRows(int rows) {
    view_->setVisibleRows(rows);
    return *this;
}

xbrowse& xbrowse::widestColumn(int bytes) {
    view_->setWidestColumn(bytes);
    return *this;
}

xbrowse& xbrowse::withoutRowButtons() {
    for (scmdbtn* button : buttons_)
        button->setVisible(false);
    widget()->layout()->setSpacing(0);
    return *this;
}

xbrowse& xbrowse::onlyDeleteButton() {
    buttons_[0]->setVisible(false);
    buttons_[2]->setVisible(false);
    return *this;
}

xbrowse& xbrowse::fixedRows() {
    fixedRows_ = true;
    return withoutRowButtons();
}

xbrowse& xbrowse::rowColour(std::function<QColor(const Row&)> colour) {
    view_->setRowColour(std::move(colour));
    return *this;
}

xbrowse& xbrowse::numbersRowsIn(const QString& field, std::function<Value(int place)> number) {
    numberField_ = field;
    number_ = std::move(number);
    return *this;
}

// The row's number does not count as a change, because beginRow fills it in unasked. Movement keys
// and clicks use this to avoid adding a further row after a blank one.
bool xbrowse::isUntouched(const Row& row) const {
    if (row.isStored())
        return false;
    return std::ranges::none_of(
        rows_.columns(), [&](const Field& field) { return field.name != numberField_ && row.isChanged(field.name); });
}

/// The current row has just been added.
void xbrowse::beginRow() {
    // A number that the new row already bears is kept. The place handed over is the cursor's
    // position, counted from 0.
    if (number_ && rows_.current().isBlank(numberField_))
        rows_.current().set(numberField_, number_(rows_.position()));
}

xbrowse& xbrowse::onChange(Action action) {
    // Actions add up here, whereas onCopy and onChoose replace the one before.
    changed_.push_back(std::move(action));
    return *this;
}

xbrowse& xbrowse::onCopy(std::function<void(Row&)> adjust) {
    copied_ = std::move(adjust);
    return *this;
}

xbrowse& xbrowse::onChoose(const QString& column, Action action) {
    columns_[indexOf(column)].chosen = std::move(action);
    return *this;
}

int xbrowse::indexOf(const QString& name) const {
    const auto found =
        std::ranges::find_if(columns_, [&](const Column& column) { return column.entry->isNamed(name); });
    // Throws, so callers can use the index without a check.
    if (found == columns_.end())
        throw Error("表格沒有此欄位:" + name);
    return static_cast<int>(found - columns_.begin());
}

Entry& xbrowse::column(const QString& name) const {
    return *columns_[indexOf(name)].entry;
}

ListColumn xbrowse::describe(const Column& column) const {
    const Entry& entry = *column.entry;
    // The view limits a number to 11 bytes only when chars is 0, and here chars is given, so the
    // limit is applied beforehand. A spin for a number of 15 bytes thus gets 11 + 3 = 14.
    const int bytes = entry.field().isNumber() ? std::min(entry.bytesWide(), 11) : entry.bytesWide();
    std::function<bool(const Row&)> locked;
    // Outside editing no cell is shaded. The functions refer to the entry itself, which must live
    // as long as the view may call them.
    if (form().isEditing())
        locked = [&entry](const Row& row) { return entry.isReadOnlyIn(row); };
    return {.caption = entry.caption(),
            .field = entry.field().name,
            .chars = bytes + (dynamic_cast<const combo*>(&entry) ? 2 : 0) + (dynamic_cast<const spin*>(&entry) ? 3 : 0),
            .mask = entry.numberMask(),
            .compute = [&entry](const Row& row) { return entry.valueIn(row); },
            .tick = isTick(entry),
            .button = static_cast<bool>(column.button),
            .locked = locked,
            .hidden = isVisible() && !entry.isVisible()};
}

void xbrowse::refresh() {
    Control::refresh();
    // A cursor past its end is put back on the last row, as after that row has gone; an empty one
    // stays where it is.
    if (rows_.eof() && !rows_.isEmpty())
        rows_.go(rows_.count() - 1);
    if (editor_ && (!hasFocus() || !editor_->takesInput() || rows_.eof())) {
        // The focus goes to the view before the editor is hidden, or Qt would hand it to some
        // other widget.
        if (hasFocus())
            view_->setFocus();
        editor_->dropEdit();
        // Clears editor_ before hiding the widget, so that whatever the hiding sets off finds no
        // editor.
        std::exchange(editor_, nullptr)->widget()->hide();
    }
    std::vector<ListColumn> described;
    for (const Column& column : columns_)
        described.push_back(describe(column));
    view_->setColumns(std::move(described));
    view_->showRows({rows_.position(), hasFocus() ? column_ : -1, hasFocus() ? theme::accentTint : QColor()});
    // Comes last, as new columns and a scroll can both move the cell.
    placeEditor();
}

void xbrowse::placeEditor() {
    if (editor_)
        editor_->widget()->setGeometry(view_->cellRect(rows_.position(), column_));
}

bool xbrowse::hasFocus() const {
    return form().focus().current() == this;
}

bool xbrowse::canGrow() const {
    return form().isEditing() && !fixedRows_;
}

bool xbrowse::stopsEnter() const {
    return form().isEditing() && (canGrow() || !rows_.isEmpty());
}

// Enter and Tab halt at these columns alone; the left and right arrows also halt at a visible
// column that takes no input.
bool xbrowse::isStop(int column) const {
    const Entry& entry = *columns_[column].entry;
    return entry.isVisible() && !entry.isSkipped() && (entry.takesInput() || columns_[column].button);
}

// The start may lie outside the columns: -1 with step 1 finds the first stop, and the column count
// with step -1 the last.
std::optional<int> xbrowse::nextStop(int from, int step) const {
    for (int column = from + step; column >= 0 && column < static_cast<int>(columns_.size()); column += step)
        if (isStop(column))
            return column;
    return std::nullopt;
}

void xbrowse::GotFocus(Arrival arrival) {
    // Coming to an empty list begins its first row, so that there is a cell to type in; coming
    // Back does not.
    if (rows_.isEmpty() && canGrow() && arrival != Arrival::Back) {
        rows_.append();
        beginRow();
    }
    if (arrival == Arrival::Forwards)
        column_ = nextStop(-1, 1).value_or(column_);
    // A click goes on to name its own cell.
    if (arrival == Arrival::Mouse)
        view_->setFocus();
    else
        enterCell(arrival);
}

void xbrowse::enterCell(Arrival arrival) {
    Entry& entry = *columns_.at(column_).entry;
    Entry* editor = entry.takesInput() && !isTick(entry) && !rows_.eof() ? &entry : nullptr;
    view_->setFocus();
    if (editor_ && editor_ != editor)
        editor_->widget()->hide();
    // Set before refresh, which places the editor but may also close it again, hence the check
    // that follows.
    editor_ = editor;
    refresh();
    if (!editor_)
        return;
    if (entry.name() == lineField() && arrival != Arrival::Back)
        numberCurrentRow();
    editor_->refresh();
    editor_->widget()->show();
    editor_->GotFocus(arrival);
}

bool xbrowse::Valid() {
    return !editor_ || editor_->Valid();
}

void xbrowse::dropEdit() {
    if (editor_)
        editor_->dropEdit();
}

bool xbrowse::moveTo(int row, int column, Arrival arrival) {
    // When the entry in hand does not settle, the move is refused before the cursor or the column
    // has changed.
    if (!form().focus().settle())
        return false;
    form().focus().unsettle();
    // Counted after settling. With 3 rows, row 3 appends a fourth and goes to it; where the grid
    // cannot grow, it becomes row 2.
    const bool begins = row >= rows_.count() && canGrow();
    if (begins)
        rows_.append();
    rows_.go(std::max(0, std::min(row, rows_.count() - 1)));
    // Must follow the move, since it fills in the cursor's current row from the cursor's position.
    if (begins)
        beginRow();
    column_ = column;
    enterCell(arrival);
    return true;
}

bool xbrowse::goToCell(int row, int column) {
    // Arriving as by mouse keeps GotFocus from opening a cell of its own before the one asked for.
    return form().focus().moveTo(*this, Arrival::Mouse) && moveTo(row, column, Arrival::Forwards);
}

void xbrowse::clickCell(int row, int column) {
    // A click below the last row begins a new one. What is being typed is taken first, since it may be what makes
    // the last row a line.
    const bool below = row < 0;
    if (below && !form().focus().settle())
        return;
    // With 3 rows, a click below goes to row 2 while that is still untouched, else to row 3, which
    // moveTo appends.
    if (below)
        row = rows_.isEmpty() || isUntouched(rows_.at(rows_.count() - 1)) ? rows_.count() - 1 : rows_.count();
    if (below || column < 0)
        column = nextStop(-1, 1).value_or(column_);
    // A click within the cell being edited must not open it afresh.
    if (editor_ && row == rows_.position() && column == column_)
        return;
    // A click below the rows was not aimed at a box or button, so it activates none.
    if (moveTo(row, column, Arrival::Forwards) && !below)
        activateCell();
}

/// Ticks the current cell or presses its button, if it is of that kind.
void xbrowse::activateCell() {
    const Column& column = columns_.at(column_);
    if (rows_.eof())
        return;
    if (column.button) {
        column.button();
        // What the button has put into a new row counts as typed.
        if (rows_.current().isChanged())
            numberCurrentRow();
    } else if (isTick(*column.entry) && column.entry->takesInput()) {
        column.entry->enter(column.entry->flag() ? 0 : 1);
    }
}

// Tells whether an action ran, so that Enter can go on to the next cell and a double-click to the
// tick or button.
bool xbrowse::chooseCell() {
    const Action& chosen = columns_.at(column_).chosen;
    if (!chosen || rows_.eof())
        return false;
    chosen();
    return true;
}

// True even when nothing moves, so that the key is used up. On the last row it begins another, at
// the first stop, provided that this one has been touched; elsewhere the column stays.
bool xbrowse::moveDown() {
    if (!form().focus().settle())
        return true;
    const bool last = rows_.position() + 1 >= rows_.count();
    if (last && (!canGrow() || isUntouched(rows_.current())))
        return true;
    moveTo(rows_.position() + 1, last ? nextStop(-1, 1).value_or(column_) : column_, Arrival::Forwards);
    return true;
}

/// Enter and Tab go from cell to cell. False leaves the grid: Tab after the last row, Enter on an empty one.
bool xbrowse::step(int direction, bool byEnter) {
    if (!form().isEditing())
        return false;
    // True keeps the focus in the grid when the entry in hand does not settle.
    if (!form().focus().settle())
        return true;
    const bool last = rows_.position() + 1 >= rows_.count();
    const Arrival arrival = direction > 0 ? Arrival::Forwards : Arrival::Backwards;
    if (const auto column = nextStop(column_, direction))
        return moveTo(rows_.position(), *column, arrival);
    // No stop is left in this row, so the search starts again from the far end for the
    // neighbouring one.
    const auto first = nextStop(direction > 0 ? -1 : static_cast<int>(columns_.size()), direction);
    const bool grows = byEnter && canGrow() && !isUntouched(rows_.current());
    // On the last row of 3, Enter asks for row 3 if this one has been touched, and moveTo appends
    // it; Tab leaves the grid. Backwards, the first row is where the grid is left.
    if (!first || (direction < 0 ? rows_.position() == 0 : last && !grows))
        return false;
    return moveTo(rows_.position() + direction, *first, arrival);
}

bool xbrowse::KeyPress(const QKeyEvent& key) {
    if (editor_ && !dynamic_cast<textget*>(editor_) && editor_->KeyPress(key))
        return true;
    if (const auto row = view_->rowAfter(key, rows_.position())) {
        // rowAfter stops at the last row, so Down goes by moveDown, which can begin a new one.
        if (key.key() == Qt::Key_Down)
            return moveDown();
        moveTo(*row, column_, Arrival::Forwards);
        return true;
    }
    switch (key.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return chooseCell() || step(1, true);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return !(key.modifiers() & Qt::ControlModifier) && step(key.key() == Qt::Key_Tab ? 1 : -1, false);
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int direction = key.key() == Qt::Key_Left ? -1 : 1;
        // With Shift the arrow is left to the editor, where it extends the selection.
        if (caretCanMove(editor_, direction) || key.modifiers() & Qt::ShiftModifier)
            return false;
        int column = column_ + direction;
        while (column >= 0 && column < static_cast<int>(columns_.size()) && !columns_[column].entry->isVisible())
            column += direction;
        if (column >= 0 && column < static_cast<int>(columns_.size()))
            moveTo(rows_.position(), column, Arrival::Forwards);
        return true;
    }
    case Qt::Key_Space:
        if (!editor_)
            activateCell();
        // With an editor open, the space is left to be typed; without one it is used up even if
        // the cell has nothing to activate.
        return !editor_;
    default:
        return false;
    }
}

} // namespace nv
