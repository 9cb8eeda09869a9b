/*
 * Draws laid out pages with a QPainter, in points from the corner of the paper. paintPages() opens
 * the painter on a printer or PDF file, scales it from points to device units and hands one page
 * after another to a PagePainter; writePdf() calls it with a PDF writer as the device. Within a
 * page, fills come first, then pictures, borders and texts, so that each layer lies over the ones
 * before it.
 */
#include "platform/report/page_painter.h"

#include "platform/report/pictures.h"
#include "platform/values/error.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>

namespace nv::report {
namespace {

/// How far the baseline lies below the middle of a line, as a share of the size: Chinese characters look centred.
constexpr double baselineDrop = 0.36;
constexpr double thickening = 0.04;

/// For a font without a bold face, Qt thickens the letters in a PDF file, but on a screen or picture only small ones.
bool needsThickening(const QFont& font) {
    // In magnified pixels: drawn at an eighth of its size, a font of 64 comes out 8 points high.
    constexpr int smallestNotThickened = 64;
    return font.bold() && font.pixelSize() >= smallestNotThickened &&
           !QRawFont::fromFont(font).styleName().contains("Bold");
}

// `height` is that of all lines together. In a box from 100 to 130, two lines of 13.5 set in the
// middle start at 115 - 13.5 = 101.5.
double topOfText(const Cell& cell, const Style& style, double height) {
    switch (style.verticalAlign) {
    case VerticalAlign::Top:
        return cell.box.top() + topPadding;
    case VerticalAlign::Bottom:
        return cell.box.bottom() - topPadding - height;
    default:
        return cell.box.center().y() - height / 2;
    }
}

} // namespace

// Both lists run parallel to document.styles and are looked up by cell.style, so a style added to
// the document later would have no font here.
PagePainter::PagePainter(const Document& document) : document_(document) {
    for (const Style& style : document.styles) {
        fonts_.push_back(fontOf(style));
        thickened_.push_back(needsThickening(fonts_.back()));
    }
}

void PagePainter::paint(QPainter& painter, const Page& page) {
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    for (size_t index = 0; index < page.cells.size(); ++index) {
        const Cell& cell = page.cells[index];
        const QRgb fill = document_.styles[cell.style].fill;
        // Zero means no fill. Black can still be had as 0xff000000, since QColor ignores the alpha
        // of a QRgb and makes the colour opaque.
        if (fill == 0)
            continue;
        // Neighbours of one colour are filled as one, since a screen would show a seam between them.
        QRectF box = cell.box;
        // Boxes from 0 to 50 and from 50 to 80 are filled once, from 0 to 80, and the outer loop
        // goes on after the last one joined. Only cells that follow each other in the list are
        // joined.
        while (index + 1 < page.cells.size() && document_.styles[page.cells[index + 1].style].fill == fill &&
               page.cells[index + 1].box.bottomLeft() == box.bottomRight())
            box.setRight(page.cells[++index].box.right());
        painter.fillRect(box, QColor(fill));
    }
    for (const Cell& cell : page.cells) {
        // A negative index means no picture. One that cannot be decoded gives a null image and is
        // passed over.
        const QImage image = cell.picture < 0 ? QImage() : decodedPicture(document_.pictures[cell.picture]);
        if (!image.isNull())
            painter.drawImage(pictureBox(image.size(), cell, document_.styles[cell.style]), image);
    }
    paintBorders(painter, page);
    paintTexts(painter, page);
    painter.restore();
}

void PagePainter::paintBorders(QPainter& painter, const Page& page) const {
    // The thicker line is drawn last, so that it wins where two cells share an edge.
    std::map<std::pair<double, QRgb>, QList<QLineF>> linesByPen;
    for (const Cell& cell : page.cells) {
        const Style& style = document_.styles[cell.style];
        const auto add = [&](double thickness, QPointF from, QPointF to) {
            if (thickness <= 0)
                return;
            QList<QLineF>& lines = linesByPen[{thickness, style.lineColour}];
            // Joins a level line to the last one of the same pen when it starts where that one
            // ended, so the bottom edges of a row become one long line. A cell with a top and a
            // bottom edge of one pen breaks the chain.
            if (!lines.isEmpty() && lines.back().p2() == from && lines.back().dy() == 0 && from.y() == to.y())
                lines.back().setP2(to);
            else
                lines << QLineF(from, to);
        };
        add(style.borders.left, cell.box.topLeft(), cell.box.bottomLeft());
        add(style.borders.top, cell.box.topLeft(), cell.box.topRight());
        add(style.borders.right, cell.box.topRight(), cell.box.bottomRight());
        add(style.borders.bottom, cell.box.bottomLeft(), cell.box.bottomRight());
    }
    for (const auto& [pen, lines] : linesByPen) {
        // Square caps reach half the thickness past each end, which closes the corners where lines
        // meet.
        painter.setPen(QPen(QColor(pen.second), pen.first, Qt::SolidLine, Qt::SquareCap));
        painter.drawLines(lines);
    }
}

void PagePainter::paintTexts(QPainter& painter, const Page& page) {
    // This scale stays on the painter until paint() restores it, so the texts come last, and
    // positions in points are multiplied by fontMagnification below.
    painter.scale(1.0 / fontMagnification, 1.0 / fontMagnification);
    const bool isPicture = painter.paintEngine()->type() == QPaintEngine::Raster;
    const Style* current = nullptr;
    for (const Cell& cell : page.cells) {
        if (cell.text.isEmpty())
            continue;
        const Style& style = document_.styles[cell.style];
        // Pen and font are set only when they change. With no current style yet, the first text
        // always sets its pen, replacing the one left by paintBorders().
        if (!current || current->colour != style.colour)
            painter.setPen(QColor(style.colour));
        if (painter.font() != fonts_[cell.style])
            painter.setFont(fonts_[cell.style]);
        current = &style;

        const QStringList lines = cell.text.split('\n');
        const double lineHeight = lineHeightOf(style);
        // The baseline of the first line: at size 10 a line is 13.5 high, so it lies 6.75 + 3.6 =
        // 10.35 below the top of the text.
        double baseline =
            topOfText(cell, style, lines.size() * lineHeight) + lineHeight / 2 + baselineDrop * style.size;
        for (const QString& line : lines) {
            double left = cell.box.left() + sidePadding;
            if (style.align != Align::Left) {
                const double spare = roomIn(cell.box.width(), style.align) - ruler_.widthOf(line, style);
                left += style.align == Align::Right ? spare : spare / 2;
            }
            painter.drawText(QPointF(left, baseline) * fontMagnification, line);
            if (isPicture && thickened_[cell.style])
                painter.drawText(QPointF(left + thickening * style.size, baseline) * fontMagnification, line);
            baseline += lineHeight;
        }
    }
}

QPageLayout pageLayoutOf(const Document& document) {
    // A wide sheet of a standard size is that paper turned; any other, such as a label on a roll, is fed as it is.
    const QPageSize turned(document.paper.transposed(), QPageSize::Point);
    // A sheet of 842 by 595 points turns into 595 by 842, which is A4, and so becomes A4 in
    // landscape.
    const bool isTurned = document.paper.width() > document.paper.height() && turned.id() != QPageSize::Custom;
    QPageLayout layout(isTurned ? turned : QPageSize(document.paper, QPageSize::Point),
                       isTurned ? QPageLayout::Landscape : QPageLayout::Portrait, {});
    // Puts the painter's origin at the corner of the paper, as paint() needs it.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

bool paintPages(const Document& document, QPagedPaintDevice& device, const PageProgress& progress,
                const QTransform& placing) {
    QPainter painter;
    if (!painter.begin(&device))
        throw Error("無法開始列印,請檢查印表機");
    painter.scale(device.logicalDpiX() / 72.0, device.logicalDpiY() / 72.0);
    // Combined with the scale already set, so `placing` works in points and not in device units.
    painter.setTransform(placing, true);
    PagePainter pages(document);
    for (int page = 0; page < document.pageCount(); ++page) {
        // Cancelling does not take back the pages already drawn, so a PDF file may be left with
        // only part of the document.
        if (progress && !progress(page, document.pageCount()))
            return false;
        // begin() has opened the first page already.
        if (page > 0 && !device.newPage())
            throw Error("列印中斷,請檢查印表機");
        pages.paint(painter, *document.pages.at(page));
    }
    // Ended by hand, because the painter's destructor would drop the result.
    if (!painter.end())
        throw Error("列印中斷,請檢查印表機");
    return true;
}

bool writePdf(const Document& document, QIODevice& file, const PageProgress& progress) {
    QPdfWriter writer(&file);
    writer.setTitle(document.title);
    writer.setCreator("Norvane");
    // Must come before painting begins, as the first page is opened with the layout set by then.
    writer.setPageLayout(pageLayoutOf(document));
    return paintPages(document, writer, progress);
}

} // namespace nv::report
