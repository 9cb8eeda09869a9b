/*
 * Turns a laid-out document into RTF: font and colour tables and paper measures first, then a
 * table row for each row of cells, a page at a time. RtfWriter's constructor gathers fonts and
 * colours from the styles, and the row and cell methods refer to them by their places in those
 * lists, so the lists must be full before write() sends the header. Lengths pass through twips()
 * and text through escaped(), which keeps the output plain ASCII.
 */
#include "platform/report/exports/exports.h"
#include "platform/report/pictures.h"

#include <QIODevice>
#include <QImage>

namespace nv::report {
namespace {

constexpr double bottomMargin = 10;

/// A control word whose number is a length, in twentieths of a point.
QByteArray twips(const char* word, double points) {
    return word + QByteArray::number(qRound(points * 20));
}

QByteArray escaped(const QString& text) {
    QByteArray rtf;
    for (const QChar character : text) {
        if (character == '\n')
            rtf += "\\line ";
        else if (character >= ' ' && character <= '~' && !QStringView(u"\\{};").contains(character))
            rtf += character.toLatin1();
        else
            rtf += "\\u" + QByteArray::number(static_cast<qint16>(character.unicode())) + "\\'3f";
    }
    return rtf;
}

/// Every row of a page becomes a row of a table with its own cell edges.
class RtfWriter {
public:
    /// The tables of fonts and colours come before the pages, so they are taken from the styles, and not gathered
    /// from the pages as they are written.
    explicit RtfWriter(const Document& document) : document_(document), used_(document.usedArea()) {
        for (const Style& style : document.styles) {
            for (const double thickness :
                 {style.borders.top, style.borders.left, style.borders.bottom, style.borders.right})
                if (thickness > 0)
                    addColour(style.lineColour);
            // A fill of 0 means none. frameOf() makes the same test, so it asks only for fills
            // that were added here.
            if (style.fill != 0)
                addColour(style.fill);
            if (!style.font.isEmpty() && !fonts_.contains(style.font))
                fonts_ << style.font;
            addColour(style.colour);
        }
    }

    bool write(QIODevice& file, const PageProgress& progress) {
        file.write("{\\rtf1\\ansi\\ansicpg950\\uc1\\deff0\\deflangfe1028\n" + tables() + paper());
        for (auto page = document_.pages.begin(); page != document_.pages.end(); ++page) {
            if (progress && !progress(page.index(), document_.pageCount()))
                return false;
            // \fs2 is a size of one point, so this paragraph takes hardly any height. It keeps the
            // tables of two pages from joining into one, and from the second page on it carries
            // the page break.
            QByteArray body = page.index() == 0 ? "\\pard\\plain\\fs2\\par\n" : "\\pard\\plain\\pagebb\\fs2\\par\n";
            for (const auto& row : page->rows())
                body += rowOf(row);
            file.write(body);
        }
        file.write("\\pard\\plain\\fs2\\par}\n");
        return true;
    }

private:
    QByteArray tables() const {
        QByteArray rtf = "{\\fonttbl";
        for (int index = 0; index < fonts_.size(); ++index)
            rtf += "{\\f" + QByteArray::number(index) + "\\fnil\\fcharset136 " + escaped(fonts_[index]) +
                   "{\\*\\falt WenQuanYi Micro Hei};}";
        // The semicolon straight after \colortbl is entry 0, the automatic colour, so the
        // document's own colours count from 1.
        rtf += "}\n{\\colortbl;";
        for (const QRgb colour : colours_)
            rtf += QString("\\red%1\\green%2\\blue%3;")
                       .arg(qRed(colour))
                       .arg(qGreen(colour))
                       .arg(qBlue(colour))
                       .toLatin1();
        return rtf + "}\n";
    }

    QByteArray paper() const {
        const QSizeF paper = document_.paper;
        return twips("\\paperw", paper.width()) + twips("\\paperh", paper.height()) + twips("\\margl", used_.left()) +
               twips("\\margr", paper.width() - used_.right()) + twips("\\margt", used_.top()) +
               twips("\\margb", bottomMargin) + (paper.width() > paper.height() ? "\\landscape\n" : "\n");
    }

    void addColour(QRgb colour) {
        if (!colours_.contains(colour))
            colours_ << colour;
    }

    // The first colour of the list is number 1. One that is not in the list would give -1 + 1 = 0,
    // the automatic colour.
    QByteArray colour(const char* word, QRgb colour) const {
        return word + QByteArray::number(colours_.indexOf(colour) + 1);
    }

    // An empty or unlisted name gives -1, raised to 0, the default font.
    QByteArray font(const QString& name) const {
        return "\\f" + QByteArray::number(std::max<qsizetype>(0, fonts_.indexOf(name)));
    }

    // RTF wants the edges of all cells before their contents, so both are built side by side, and
    // every \cellx needs its \cell. With the used area starting at 30 points, cells at 30-130 and
    // 150-200 give edges at 2000, 2400 and 3400 twips, the middle one closing an empty cell that
    // fills the gap.
    QByteArray rowOf(const std::vector<const Cell*>& row) {
        QByteArray frames = "\\trowd" + twips("\\trgaph", sidePadding - 1) + twips("\\trrh", heightOf(row));
        QByteArray contents;
        double edge = used_.left();
        for (const Cell* cell : row) {
            // A gap of up to one point gets no filler: the cell simply begins at the edge before
            // it.
            if (cell->box.left() > edge + 1) {
                frames += twips("\\cellx", cell->box.left() - used_.left());
                contents += "\\pard\\plain\\intbl\\fs2\\cell";
            }
            // Edges must rise along the row, so a cell that ends before the last edge still gets
            // one point of width.
            edge = std::max(cell->box.right(), edge + 1);
            frames += frameOf(document_.styles[cell->style]) + twips("\\cellx", edge - used_.left());
            contents += contentOf(*cell);
        }
        return frames + '\n' + contents + "\\row\n";
    }

    // These words apply to the cell that the next \cellx closes, so they must come before it.
    QByteArray frameOf(const Style& style) {
        constexpr const char* down[] = {"\\clvertalt", "\\clvertalc", "\\clvertalb"};
        QByteArray rtf = down[static_cast<int>(style.verticalAlign)];
        const Borders& borders = style.borders;
        for (const auto& [side, thickness] : {std::pair{"\\clbrdrt", borders.top},
                                              {"\\clbrdrl", borders.left},
                                              {"\\clbrdrb", borders.bottom},
                                              {"\\clbrdrr", borders.right}})
            if (thickness > 0)
                rtf += side + twips("\\brdrs\\brdrw", thickness) + colour("\\brdrcf", style.lineColour);
        return style.fill == 0 ? rtf : rtf + colour("\\clcbpat", style.fill);
    }

    QByteArray contentOf(const Cell& cell) {
        constexpr const char* across[] = {"\\ql", "\\qc", "\\qr"};
        const Style& style = document_.styles[cell.style];
        QByteArray rtf = QByteArray("\\pard\\plain\\intbl") + across[static_cast<int>(style.align)];
        // Only a cell without text gets its picture. The one-point size keeps an empty cell from
        // stretching its row.
        if (cell.text.isEmpty())
            return rtf + "\\fs2" + pictureOf(cell) + "\\cell\n";
        // A negative \sl sets the line height exactly, where a positive one would be a minimum.
        // \fs counts half points: size 10.5 gives 21, and 9.75 is cut to 19.
        rtf += twips("\\slmult0\\sl", -lineHeightOf(style)) + font(style.font) + "\\fs" +
               QByteArray::number(static_cast<int>(style.size * 2)) + colour("\\cf", style.colour);
        rtf += QByteArray(style.bold ? "\\b" : "") + (style.italic ? "\\i" : "") + (style.underline ? "\\ul" : "");
        // The space ends the last control word, or a text that begins with a digit would run into
        // its number.
        return rtf + ' ' + escaped(cell.flowingText()) + "\\cell\n";
    }

    // The picture is decoded only for its size in pixels and to drop one that cannot be read; the
    // bytes written are the stored ones, as hex.
    QByteArray pictureOf(const Cell& cell) const {
        const QImage image = cell.picture < 0 ? QImage() : decodedPicture(document_.pictures[cell.picture]);
        if (image.isNull())
            return {};
        const QByteArray& picture = document_.pictures[cell.picture];
        const QRectF box = pictureBox(image.size(), cell, document_.styles[cell.style]);
        return QByteArray(isPng(picture) ? "{\\pict\\pngblip" : "{\\pict\\jpegblip") + "\\picw" +
               QByteArray::number(image.width()) + "\\pich" + QByteArray::number(image.height()) +
               twips("\\picwgoal", box.width()) + twips("\\pichgoal", box.height()) + '\n' + picture.toHex() + '}';
    }

    const Document& document_;
    QRectF used_;
    // The first entry is the default that \deff0 and font() fall back on, so it must stay first.
    QStringList fonts_{"Microsoft JhengHei"};
    QList<QRgb> colours_;
};

} // namespace

bool writeRtf(const Document& document, QIODevice& file, const PageProgress& progress) {
    return RtfWriter(document).write(file, progress);
}

} // namespace nv::report
