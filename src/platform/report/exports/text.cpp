/*
 * Sets a document out as plain text on a character grid: each cell's edges in points become
 * columns counted from the left of the used area, and its text is padded out to them. Pages are
 * read, set and written one after another, and `progress` can stop the work between them.
 */
#include "platform/report/exports/exports.h"
#include "platform/values/big5.h"

#include <QIODevice>

namespace nv::report {
namespace {

/// Half a Chinese character of the smallest usual size.
constexpr double pointsPerColumn = 4.5;

/// Texts are parted by at least one blank, even when that pushes them out of their column.
void place(QString& line, const QString& text, int firstColumn, int lastColumn, Align align) {
    // One column is kept free at the cell's right end. In a cell from column 10 to 20, text 4 wide
    // leaves 5 spare, so at the right it starts at 15 and column 19 stays blank. Too wide a text
    // makes this negative.
    const int spare = lastColumn - firstColumn - 1 - big5::width(text);
    const int start = firstColumn + (align == Align::Right ? spare : align == Align::Centre ? spare / 2 : 0);
    line += QString(std::max(start - big5::width(line), line.isEmpty() ? 0 : 1), ' ') + text;
}

QStringList linesOf(const Document& document, const std::vector<const Cell*>& row, double margin) {
    const auto columnAt = [&](double x) { return qRound((x - margin) / pointsPerColumn); };
    QStringList lines;
    for (const Cell* cell : row) {
        if (cell->text.isEmpty())
            continue;
        const QStringList texts = cell->text.split('\n');
        // The cell with the most lines sets the height; shorter ones leave the lower lines as they
        // are.
        lines.resize(std::max(lines.size(), texts.size()));
        for (qsizetype index = 0; index < texts.size(); ++index)
            place(lines[index], texts[index], columnAt(cell->box.left()), columnAt(cell->box.right()),
                  document.styles[cell->style].align);
    }
    return lines;
}

} // namespace

bool writeText(const Document& document, QIODevice& file, const PageProgress& progress) {
    const double margin = document.usedArea().left();
    for (auto page = document.pages.begin(); page != document.pages.end(); ++page) {
        if (progress && !progress(page.index(), document.pageCount()))
            return false;
        QStringList lines;
        for (const auto& row : page->rows())
            lines += linesOf(document, row, margin);
        file.write(((page.index() == 0 ? "" : "\f") + lines.join("\r\n") + "\r\n").toUtf8());
    }
    return true;
}

} // namespace nv::report
