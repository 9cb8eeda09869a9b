/*
 * Turns a document into a sheet, either held in memory or written straight to a file. Both ways
 * run through the one template `fill`, which needs just four calls of its target; `SheetFilling`
 * gives a `Sheet` the same calls that `WorkbookFile` has. A grid made from the document's pages
 * settles columns and row count first, then the pages are gone through to place their cells.
 */
#include "platform/report/exports/exports.h"
#include "platform/report/exports/grid.h"
#include "platform/report/pictures.h"
#include "platform/values/error.h"

#include <QImage>

namespace nv::report {
namespace {

/// A little less than a character of the sheet's font measures, so that what fits on paper fits in the sheet.
constexpr double pointsPerCharacter = 5.1;
constexpr double tallestRow = 409;

/// The format that shows a number as it is printed.
QString numberFormatOf(const QString& printed) {
    // Decimals are counted from the printed text: "1,234.50" gives "#,##0.00", and "12" gives "0".
    const qsizetype point = printed.indexOf('.');
    const QString decimals = point < 0 ? "" : '.' + QString(printed.size() - point - 1, '0');
    return (printed.contains(',') ? "#,##0" : "0") + decimals;
}

Sheet::Entry entryOf(const Document& document, const Grid::Slot& slot) {
    const Cell& cell = *slot.cell;
    const Style& style = document.styles[cell.style];
    // Only text is taken in its flowing form; a value of another kind goes in itself, so a number
    // stays a number.
    Sheet::Entry entry{.value = cell.value.kind() == Value::Kind::Text ? cell.flowingText() : cell.value,
                       .look = {.style = style, .isAligned = true, .wraps = cell.text.contains('\n')},
                       .span = slot.span};
    if (cell.value.kind() == Value::Kind::Number)
        entry.look.numberFormat = numberFormatOf(cell.text);
    // A negative index means no picture. One that cannot be decoded is left out, and the entry
    // keeps its value.
    if (const QImage image = cell.picture < 0 ? QImage() : decodedPicture(document.pictures[cell.picture]);
        !image.isNull()) {
        // The picture's own width in points, from its pixels and resolution: 300 pixels at 3000
        // dots per metre are 100 mm, so a box 50 mm wide gives a scale of 0.5.
        const double ownWidth = image.width() * 1000 * pointsPerMm / image.dotsPerMeterX();
        entry.picture = document.pictures[cell.picture];
        entry.pictureScale = pictureBox(image.size(), cell, style).width() / ownWidth;
    }
    return entry;
}

/// Gives `sheet` the columns, rows and entries of the document, row after row, reading a page at a time.
bool fill(auto& sheet, const Document& document, const PageProgress& progress) {
    const Grid grid(document.pages, Grid::Fit::FewestColumns);
    // Checked before any column or row is handed over.
    if (grid.rowCount() > Sheet::lastRow)
        throw Error(QString("報表有 %1 列,工作表最多 %2 列,無法轉成工作表:請減少頁數或資料量")
                        .arg(grid.rowCount())
                        .arg(Sheet::lastRow));
    for (int column = 0; column < grid.columnCount(); ++column)
        sheet.setColumnWidth(column + 1, grid.widthOf(column) / pointsPerCharacter);
    // Counts on across the pages and never goes back, which a `WorkbookFile` with its rows in
    // order relies on.
    int row = 1;
    for (auto page = document.pages.begin(); page != document.pages.end(); ++page) {
        if (progress && !progress(page.index(), document.pageCount()))
            return false;
        sheet.breakPageAt(row);
        for (const auto& cells : page->rows()) {
            sheet.setRowHeight(row, std::clamp(heightOf(cells), 1.0, tallestRow));
            for (const Grid::Slot& slot : grid.slotsOf(cells))
                sheet.put(row, slot.column + 1, entryOf(document, slot));
            ++row;
        }
    }
    return true;
}

/// A sheet in memory, filled as a file is.
struct SheetFilling {
    void setColumnWidth(int column, double width) { sheet.columnWidths[column] = width; }
    void setRowHeight(int row, double height) { sheet.rowHeights[row] = height; }
    void put(int row, int column, Sheet::Entry entry) { sheet.at(row, column) = std::move(entry); }
    void breakPageAt(int row) { sheet.pageBreaks.push_back(row); }

    Sheet sheet;
};

Sheet settingsOf(const Document& document) {
    return {.paper = document.paper, .dateFormat = document.dateFormat};
}

} // namespace

Sheet toSheet(const Document& document) {
    SheetFilling filling{settingsOf(document)};
    // Without `progress` nothing can stop it, so the result needs no look.
    fill(filling, document, {});
    return filling.sheet;
}

bool writeWorkbook(const Document& document, const QString& path, const QString& shownPath,
                   const PageProgress& progress) {
    const Sheet settings = settingsOf(document);
    WorkbookFile file(path, shownPath, settings, true);
    // When stopped, `finish` is not reached and the file is not put together.
    if (!fill(file, document, progress))
        return false;
    file.finish();
    return true;
}

} // namespace nv::report
