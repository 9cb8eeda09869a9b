/*
 * Reads finished pages back as rows and lines of text, and copies out a range of them.
 */
#include "platform/report/document.h"

#include <cmath>

namespace nv::report {

std::vector<std::vector<const Cell*>> Page::rows() const {
    // Keys are tenths of a point, so tops of 71.96 and 72.04 both give 720 and share a row. The
    // pointers hold while the page's cells stay unchanged.
    std::map<long, std::vector<const Cell*>> byTop;
    for (const Cell& cell : cells)
        byTop[std::lround(cell.box.top() * 10)].push_back(&cell);

    std::vector<std::vector<const Cell*>> rows;
    for (auto& [top, row] : byTop) {
        std::ranges::stable_sort(row, {}, [](const Cell* cell) { return cell->box.left(); });
        rows.push_back(std::move(row));
    }
    return rows;
}

QStringList Page::lines() const {
    QStringList lines;
    for (const auto& row : rows()) {
        QStringList texts;
        for (const Cell* cell : row)
            if (!cell->text.isEmpty())
                texts << cell->flowingText();
        if (!texts.isEmpty())
            lines << texts.join(' ');
    }
    return lines;
}

double heightOf(const std::vector<const Cell*>& row) {
    double height = 0;
    for (const Cell* cell : row)
        height = std::max(height, cell->box.height());
    return height;
}

Document Document::part(PageRange range) const {
    if (range.first == 0 || range.last == 0)
        return *this;
    // Styles and pictures go along whole because cells refer to them by index. Pages 3 to 9 of 5
    // give 3, 4 and 5; a range past the end gives none.
    Document part{title, paper, printer, dateFormat, styles, pictures, {}};
    for (int page = std::max(range.first, 1); page <= std::min(range.last, pageCount()); ++page)
        part.pages.append(pages[page - 1]);
    return part;
}

} // namespace nv::report
