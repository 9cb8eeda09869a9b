#pragma once

// The page model: what a layout makes of its rows. The printer, the previews and every export read only this.
// Lengths are points (1/72 inch) from the top left corner of the paper.

#include "platform/report/pages.h"
#include "platform/values/value.h"

#include <QRectF>
#include <QRgb>
#include <QStringList>

namespace nv::report {

inline constexpr double pointsPerMm = 72 / 25.4;

enum class Align { Left, Centre, Right };
enum class VerticalAlign { Top, Middle, Bottom };

/// The thickness of the line along each side of a cell; 0 for none.
struct Borders {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;

    friend bool operator==(const Borders&, const Borders&) = default;
};

struct Style {
    QString font; ///< Empty for the house font.
    double size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QRgb colour = 0xff000000;
    QRgb fill = 0; ///< 0 for none.
    QRgb lineColour = 0xff000000;
    Borders borders;
    Align align = Align::Left;
    VerticalAlign verticalAlign = VerticalAlign::Middle;

    friend bool operator==(const Style&, const Style&) = default;
};

/// The one thing that a page is made of. A line or a box is a cell with borders and no text.
struct Cell {
    QRectF box;
    int style = 0;    ///< In Document::styles.
    QString text;     ///< As printed, with '\n' wherever a line ends.
    QString unbroken; ///< The text before its lines were broken to fit; empty when none were.
    Value value;      ///< The number or date that the text shows, for the workbook; otherwise empty text.
    int picture = -1; ///< In Document::pictures.

    const QString& flowingText() const { return unbroken.isEmpty() ? text : unbroken; }
};

struct Page {
    std::vector<Cell> cells;

    /// The cells that stand side by side, from the top of the page down and each row from left to right.
    std::vector<std::vector<const Cell*>> rows() const;
    /// The text of each row that has any, its cells parted by one blank.
    QStringList lines() const;
};

/// The height of one of Page::rows().
double heightOf(const std::vector<const Cell*>& row);

/// Pages counted from 1. A 0 in either place means every page.
struct PageRange {
    int first = 0;
    int last = 0;
};

/// What the layout asks of the printer besides the paper; 0 leaves the printer's own choice.
struct PrinterWishes {
    int copies = 0;
    int paperSource = 0;
};

struct Document {
    QString title;
    QSizeF paper;
    PrinterWishes printer;
    DateFormat dateFormat = DateFormat::Roc;
    std::vector<Style> styles;
    std::vector<QByteArray> pictures; ///< Each as a PNG or JPEG file.
    Pages pages;                      ///< Shared by copies.

    int pageCount() const { return pages.count(); }
    /// The part of the paper that any page prints on.
    QRectF usedArea() const { return pages.usedArea(); }
    /// A copy with only those of the pages in `range` that exist.
    Document part(PageRange range) const;
};

} // namespace nv::report
