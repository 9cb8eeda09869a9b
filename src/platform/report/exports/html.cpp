/*
 * Writes a document as one HTML file with a table for each page. The head comes first and holds a
 * class for each style, named by its index; the paragraphs in the cells refer to these classes for
 * their lettering, while alignment, fill and borders are put on the cells themselves. Pages are
 * turned into tables and written one by one, so only the current page's markup is held.
 */
#include "platform/report/exports/exports.h"
#include "platform/report/exports/grid.h"
#include "platform/report/pictures.h"

#include <QColor>
#include <QIODevice>
#include <QImage>

namespace nv::report {
namespace {

QString points(double length) {
    return QString::number(length, 'f', 1) + "pt";
}

/// A font's name comes from a layout, and must not end its rule.
QString familyOf(QString font) {
    // Quotes, semicolons and braces go, while letters of any script, digits, spaces and hyphens
    // stay. If nothing is left, only the fallback fonts are named.
    font.removeIf(
        [](QChar character) { return !character.isLetterOrNumber() && character != ' ' && character != '-'; });
    return (font.isEmpty() ? "" : "'" + font + "',") + "'Microsoft JhengHei','WenQuanYi Micro Hei',sans-serif";
}

QString letteringOf(const Style& style) {
    return "margin:0;font-family:" + familyOf(style.font) + ";font-size:" + points(style.size) +
           ";color:" + QColor(style.colour).name() + (style.bold ? ";font-weight:bold" : "") +
           (style.italic ? ";font-style:italic" : "") + (style.underline ? ";text-decoration:underline" : "");
}

/// A word processor heeds the attributes of a table's cell, but not its class.
QString attributesOf(const Style& style) {
    // The enum values index these arrays, so their order must stay that of the enums.
    constexpr const char* across[] = {"left", "center", "right"};
    constexpr const char* down[] = {"top", "middle", "bottom"};
    QString attributes = QString(R"( align="%1" valign="%2")")
                             .arg(across[static_cast<int>(style.align)], down[static_cast<int>(style.verticalAlign)]);
    // A fill of 0 stands for no fill and leaves the attribute out.
    if (style.fill != 0)
        attributes += " bgcolor=\"" + QColor(style.fill).name() + '"';
    QString rule;
    const Borders& borders = style.borders;
    for (const auto& [side, thickness] :
         {std::pair{"left", borders.left}, {"top", borders.top}, {"right", borders.right}, {"bottom", borders.bottom}})
        if (thickness > 0)
            rule += QString("border-%1:%2 solid %3;").arg(side, points(thickness), QColor(style.lineColour).name());
    return rule.isEmpty() ? attributes : attributes + " style=\"" + rule + '"';
}

QString contentOf(const Document& document, const Cell& cell) {
    const QImage image = cell.picture < 0 ? QImage() : decodedPicture(document.pictures[cell.picture]);
    // A cell without a picture, or with one that cannot be decoded, shows its text. Escaping comes
    // before the line breaks are put in, or the <br> tags would be escaped too.
    if (image.isNull())
        return cell.flowingText().toHtmlEscaped().replace('\n', "<br>");
    const QByteArray& picture = document.pictures[cell.picture];
    // The original bytes are embedded; the decoded image serves only to find the width. No height
    // is given, so the browser keeps the proportions.
    return QString(R"(<img alt="" style="width:%1" src="data:image/%2;base64,%3">)")
        .arg(points(pictureBox(image.size(), cell, document.styles[cell.style]).width()),
             isPng(picture) ? "png" : "jpeg", picture.toBase64());
}

QString tableOf(const Document& document, const Page& page) {
    // Each page has its own grid, so its columns need not match those of other pages.
    const Grid grid(page, Grid::Fit::Exact);
    QString columns;
    int width = 0;
    for (int column = 0; column < grid.columnCount(); ++column) {
        // A point is 1/72 inch and a CSS pixel 1/96, so 72 points become 96 pixels. The table's
        // width adds up the rounded columns and so agrees with them exactly.
        const int pixels = qRound(grid.widthOf(column) * 96 / 72);
        columns += QString(R"(<col width="%1">)").arg(pixels);
        width += pixels;
    }
    QString html = QString("<table cellspacing=\"0\" cellpadding=\"2\" width=\"%1\">%2\n").arg(width).arg(columns);
    for (const auto& row : page.rows()) {
        html += "<tr style=\"height:" + points(heightOf(row)) + "\">";
        int free = 0;
        for (const auto& [cell, column, span] : grid.slotsOf(row)) {
            // Columns that no cell takes need an empty one, or the next cell would slide left:
            // with 2 columns used and a cell at column 5, it spans 3.
            if (column > free)
                html += QString(R"(<td colspan="%1"></td>)").arg(column - free);
            html += QString(R"(<td colspan="%1"%2><p class="s%3">)")
                        .arg(span)
                        .arg(attributesOf(document.styles[cell->style]))
                        .arg(cell->style);
            // Appended and not passed through arg, which could take a "%1" in the cell's text for
            // a placeholder.
            html += contentOf(document, *cell) + "</p></td>";
            free = column + span;
        }
        html += "</tr>\n";
    }
    return html + "</table>";
}

} // namespace

bool writeHtml(const Document& document, QIODevice& file, const PageProgress& progress) {
    QString head = "<!DOCTYPE html>\n<html lang=\"zh-Hant\"><head><meta charset=\"utf-8\">\n<title>" +
                   document.title.toHtmlEscaped() +
                   "</title>\n<style>\n"
                   "table{border-collapse:collapse;table-layout:fixed;margin:24pt auto}\n"
                   "td{padding:0 3pt}\n"
                   "p{line-height:1.35;white-space:pre-wrap;overflow-wrap:anywhere}\n"
                   "@media print{table{margin:0 auto}table+table{break-before:page}}\n";
    for (size_t index = 0; index < document.styles.size(); ++index)
        head += "p.s" + QString::number(index) + '{' + letteringOf(document.styles[index]) + "}\n";
    file.write((head + "</style></head><body>\n").toUtf8());
    for (auto page = document.pages.begin(); page != document.pages.end(); ++page) {
        // Asked before the page is turned into a table, so cancelling saves that work. What is
        // already written stays in the file; exportDocument then leaves it uncommitted.
        if (progress && !progress(page.index(), document.pageCount()))
            return false;
        file.write((tableOf(document, *page) + '\n').toUtf8());
    }
    file.write("</body></html>\n");
    return true;
}

} // namespace nv::report
