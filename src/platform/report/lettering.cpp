/*
 * Measures text, and breaks or clips it, by adding up the widths of single characters. `Ruler`
 * keeps a `Face` for each font name and weight, which remembers the advance of every character
 * met, at size 1; the callers scale it by the style's size. Such sums hold because `fontOf` turns
 * kerning and shaping off.
 */
#include "platform/report/lettering.h"

#include <QFontMetricsF>
#include <QTextBoundaryFinder>

namespace nv::report {
namespace {

constexpr double measuringSize = 100;
constexpr double rounding = 0.01;

// A surrogate pair is one character and must not be parted; a high surrogate at the very end
// counts alone.
qsizetype characterLength(QStringView text, qsizetype at) {
    return text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
}

QStringView withoutTrailingBlanks(QStringView text) {
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

} // namespace

QFont fontOf(const Style& style) {
    // With some other Chinese fonts, the text of a PDF file reads back as radicals and cannot be searched.
    QStringList families{"Microsoft JhengHei", "WenQuanYi Micro Hei"};
    // The style's font comes first, with the others behind it for characters that it lacks.
    if (!style.font.isEmpty())
        families.prepend(style.font);
    QFont font;
    font.setFamilies(families);
    // Qt takes whole pixels only, and none below 1.
    font.setPixelSize(std::max(1, qRound(style.size * fontMagnification)));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

struct Ruler::Face {
    QFontMetricsF metrics;
    QHash<uint, double> advances;

    /// At size 1.
    double advanceOf(QStringView character) {
        // The first and last unit together: for a single unit both halves are the same, which no
        // surrogate pair can match.
        const uint key = uint(character.front().unicode()) << 16 | character.back().unicode();
        auto known = advances.constFind(key);
        if (known == advances.cend())
            known = advances.insert(key, metrics.horizontalAdvance(character.toString()) /
                                             (measuringSize * fontMagnification));
        return *known;
    }
};

// Defined here, where `Face` is complete, because destroying `faces_` needs that.
Ruler::Ruler() = default;
Ruler::~Ruler() = default;

Ruler::Face& Ruler::faceOf(const Style& style) {
    // Size is left out since advances are scaled, and so is italic: slanted text is measured as
    // upright.
    auto& face = faces_[{style.font, style.bold}];
    if (!face)
        face.reset(new Face{QFontMetricsF(fontOf({.font = style.font, .size = measuringSize, .bold = style.bold}))});
    return *face;
}

double Ruler::widthOf(QStringView line, const Style& style) {
    Face& face = faceOf(style);
    double width = 0;
    for (qsizetype at = 0; at < line.size(); at += characterLength(line, at))
        width += face.advanceOf(line.sliced(at, characterLength(line, at)));
    return width * style.size;
}

qsizetype Ruler::lengthThatFits(QStringView text, const Style& style, double width) {
    Face& face = faceOf(style);
    qsizetype length = 0;
    // With a width of 25 and characters of 10, what is left goes 15, 5, -5, so two fit. The result
    // is 0 when not even the first does.
    for (; length < text.size(); length += characterLength(text, length))
        if ((width -= face.advanceOf(text.sliced(length, characterLength(text, length))) * style.size) < -rounding)
            break;
    return length;
}

void Ruler::appendLines(QStringList& lines, const QString& paragraph, const Style& style, double width) {
    const QStringView text = withoutTrailingBlanks(paragraph);
    std::optional<QTextBoundaryFinder> breaks;
    qsizetype start = 0;
    // Runs at least once, so an empty paragraph still gives an empty line.
    do {
        qsizetype end = start + lengthThatFits(text.sliced(start), style, width);
        // Blanks at the break may hang over the edge; they are trimmed from this line and do not
        // begin the next.
        while (end < text.size() && text[end] == ' ')
            ++end;
        if (end < text.size()) {
            if (!breaks)
                breaks.emplace(QTextBoundaryFinder::Line, paragraph);
            // Goes back to the last place where a line may break: with room for 8 characters,
            // "hello world" is cut back from 8 to 6, giving "hello" and "world".
            breaks->setPosition(end);
            const qsizetype allowed = breaks->isAtBoundary() ? end : breaks->toPreviousBoundary();
            // A word longer than the line is cut where the width ends, but at least one character
            // is taken, or the loop would never finish.
            end = allowed > start ? allowed : std::max(end, start + characterLength(text, start));
        }
        lines << withoutTrailingBlanks(text.sliced(start, end - start)).toString();
        start = end;
    } while (start < text.size());
}

QStringList Ruler::linesOf(const QString& text, const Style& style, double width) {
    QStringList lines;
    for (const QString& paragraph : text.split('\n'))
        appendLines(lines, paragraph, style, width);
    return lines;
}

QString Ruler::clipped(const QString& text, const Style& style, double width) {
    const QString line = text.section('\n', 0, 0);
    // Text of several lines gets the ellipsis even when its first line fits, to show that more
    // follows.
    if (line == text && widthOf(line, style) <= width)
        return line;
    const QString ellipsis = "…";
    // Room for the ellipsis is set aside first; in too narrow a cell it stands alone.
    return line.left(lengthThatFits(line, style, width - widthOf(ellipsis, style))) + ellipsis;
}

} // namespace nv::report
