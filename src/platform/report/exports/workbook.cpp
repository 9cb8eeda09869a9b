#include "platform/report/exports/exports.h"
#include "platform/report/exports/grid.h"
#include "platform/report/pictures.h"

#include <QImage>

namespace nv::report {
namespace {

/// A little less than a character of the sheet's font measures, so that what fits on paper fits in the sheet.
constexpr double pointsPerCharacter = 5.1;
constexpr double tallestRow = 409;

/// The format that shows a number as it is printed.
QString numberFormatOf(const QString& printed) {
    const qsizetype point = printed.indexOf('.');
    const QString decimals = point < 0 ? "" : '.' + QString(printed.size() - point - 1, '0');
    return (printed.contains(',') ? "#,##0" : "0") + decimals;
}

Sheet::Entry entryOf(const Document& document, const Grid::Slot& slot) {
    const Cell& cell = *slot.cell;
    const Style& style = document.styles[cell.style];
    Sheet::Entry entry{.value = cell.value.kind() == Value::Kind::Text ? cell.flowingText() : cell.value,
                       .look = {.style = style, .isAligned = true, .wraps = cell.text.contains('\n')},
                       .span = slot.span};
    if (cell.value.kind() == Value::Kind::Number)
        entry.look.numberFormat = numberFormatOf(cell.text);
    if (const QImage image = cell.picture < 0 ? QImage() : decodedPicture(document.pictures[cell.picture]);
        !image.isNull()) {
        const double ownWidth = image.width() * 1000 * pointsPerMm / image.dotsPerMeterX();
        entry.picture = document.pictures[cell.picture];
        entry.pictureScale = pictureBox(image.size(), cell, style).width() / ownWidth;
    }
    return entry;
}

} // namespace

Sheet toSheet(const Document& document) {
    Sheet sheet{.paper = document.paper, .dateFormat = document.dateFormat};
    const Grid grid(document.pages, Grid::Fit::FewestColumns);
    for (int column = 0; column < grid.columnCount(); ++column)
        sheet.columnWidths[column + 1] = grid.widthOf(column) / pointsPerCharacter;
    int row = 1;
    for (const Page& page : document.pages) {
        sheet.pageBreaks.push_back(row);
        for (const auto& cells : page.rows()) {
            for (const Grid::Slot& slot : grid.slotsOf(cells))
                sheet.at(row, slot.column + 1) = entryOf(document, slot);
            sheet.rowHeights[row++] = std::clamp(heightOf(cells), 1.0, tallestRow);
        }
    }
    return sheet;
}

} // namespace nv::report
