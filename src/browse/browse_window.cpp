/*
 * Runs one browse window from its setup: the grid shows rows in the order of the chosen sort
 * entry, and quick find seeks in that same order. Each change of order builds new SortedRows,
 * hands them to the grid and then picks the current row again. A seeded window remembers a key for
 * this, taken from the request and renewed by a click in the first column or a quick find; other
 * windows return to the top.
 */
#include "browse/browse_window.h"

#include "classes/grids/table_view.h"

#include <QComboBox>
#include <QLineEdit>
#include <QScrollBar>

namespace nv {

// The base reads the caption before the setup is moved from. The grid's columns come from setup_,
// which must stay declared before grid_ so that it is filled first.
BrowseWindow::BrowseWindow(const Opening& opening, BrowseSetup setup)
    : stdforms(opening, setup.caption), setup_(std::move(setup)), grid_(list(columnsWithMasks())) {
    if (setup_.sharesProgram)
        setProgramName("stdforms");
    declareSortList();
    const Action choose = [this] { finish(grid_.key()); };
    body().fill(grid_.markerOnly().visibleRows(16).onChoose(choose));
    // Until both ends of a long list have been read, its count is the table's estimate.
    footer().line({&note({}).showing([this] {
                      return QString(rows_->isCountExact() ? "共 %1 筆" : "約 %1 筆").arg(grid_.rowCount());
                  })},
                  {&okButton(choose), &cancelButton()});

    // The grid's own handler is captured before it is replaced and runs first, so the clicked row
    // is already current when its key is kept.
    grid_.view().clicked = [this, moveThere = grid_.view().clicked](int row, int column) {
        moveThere(row, column);
        if (row >= 0 && column == 0)
            keepCurrentRow();
    };
    if (setup_.seeded)
        keptKey_ = request().argument(0);
    // The rows exist only after this call, and goToKeptRow reads them, so the order of the two
    // matters.
    sortBy(setup_.sorts.front());
    goToKeptRow();
}

std::vector<ListColumn> BrowseWindow::columnsWithMasks() const {
    const Columns& fields = *store().catalogue().table(setup_.table).columns;
    std::vector<ListColumn> columns = setup_.columns;
    for (ListColumn& column : columns) {
        // The totals come first, so an amount gets the wide mask even though its field has
        // decimals too. Whole numbers, texts and computed columns keep the mask of the setup.
        if (setup_.totals.contains(column.field))
            column.mask = NumberMask::of(ninesMask(14, setting::totalDecimals));
        else if (fields.has(column.field) && fields.field(column.field).decimals > 0)
            column.mask = NumberMask::plain(fields.field(column.field).decimals);
    }
    return columns;
}

void BrowseWindow::declareSortList() {
    QStringList texts;
    for (const SortEntry& entry : setup_.sorts)
        if (entry.listed)
            texts << entry.text;
    combo& sortList = choice("sortby C(16)", "排序欄位", texts);
    sortList.initial(texts.first());
    // Every keystroke counts, and so does choosing the entry that is in force already.
    QComboBox* dropDown = sortList.comboBox();
    const auto changed = [this, dropDown] { act([&] { sortListChanged(dropDown->currentText().trimmed()); }); };
    connect(dropDown, &QComboBox::activated, this, changed);
    connect(dropDown->lineEdit(), &QLineEdit::textEdited, this, changed);

    Entry& find = box("quickfind C(60)", "速        查").chars(28);
    toolbar().line(sortList, find.onLeave([this, &find] { quickFind(find.text().trimmed()); }));
}

void BrowseWindow::sortBy(const SortEntry& entry) {
    auto sorted = std::make_unique<SortedRows>(store(), setup_, entry, station().dateFormat());
    sorted->renumbered([this](int places) { grid_.followShift(places); });
    // The grid gets the new rows before the assignment below destroys the old ones.
    grid_.setRows(*sorted);
    rows_ = std::move(sorted);
    const auto column = std::ranges::find(setup_.columns, entry.field, &ListColumn::field);
    sortedColumn_ = static_cast<int>(column - setup_.columns.begin());
    grid_.markSorted(sortedColumn_);
    grid_.goToColumn(sortedColumn_);
}

// A text that matches no entry, such as one half typed, only removes the mark; the rows stay in
// their last order.
void BrowseWindow::sortListChanged(const QString& text) {
    const auto entry = std::ranges::find(setup_.sorts, text, &SortEntry::text);
    if (entry == setup_.sorts.end()) {
        sortedColumn_ = -1;
        grid_.markSorted(sortedColumn_);
    } else {
        sortBy(*entry);
        focusOn(grid_);
    }
    goToKeptRow();
}

// An empty text goes to the first row and leaves the kept key as it was.
void BrowseWindow::quickFind(const QString& text) {
    grid_.goTo(text.isEmpty() ? 0 : rows_->seek(text));
    if (text.isEmpty())
        return;
    keepCurrentRow();
    // At the top, with the rows that begin alike in sight below it.
    grid_.view().verticalScrollBar()->setValue(grid_.position());
    if (sortedColumn_ >= 0)
        grid_.goToColumn(sortedColumn_);
}

void BrowseWindow::keepCurrentRow() {
    if (setup_.seeded)
        keptKey_ = grid_.key();
}

// The key is looked up in the table again, since the row's place depends on the order. Without a
// kept key, or when its record is gone, the first row becomes current.
void BrowseWindow::goToKeptRow() {
    const QString& keyField = setup_.columns.front().field;
    const auto kept = keptKey_.isEmpty() ? std::nullopt : store().find(setup_.table, keyField, keptKey_);
    grid_.goTo(kept ? rows_->indexOf(kept->id()).value_or(0) : 0);
}

} // namespace nv
