#pragma once

// Measures text and breaks it into lines, alike for every screen and printer.

#include "platform/report/document.h"

#include <QFont>
#include <QHash>

#include <map>
#include <memory>

namespace nv::report {

/// The room between a cell's edges and its text.
inline constexpr double sidePadding = 3.2;
inline constexpr double topPadding = 2.2;
/// Text set at the right, as a number and its heading, keeps this much more room at its right, so that it never runs
/// into the text of a next column, set at the left.
inline constexpr double rightGutter = 4.8;

/// The room that text has in a box of `width`.
inline double roomIn(double width, Align align) {
    return width - 2 * sidePadding - (align == Align::Right ? rightGutter : 0);
}
/// Fonts come only in whole sizes, so they are made this many times too large and drawn on a scale.
inline constexpr int fontMagnification = 8;

inline double lineHeightOf(const Style& style) {
    return style.size * 1.35;
}

/// Magnified, and without hinting or kerning, so that a text is as wide as the sum of its characters.
QFont fontOf(const Style& style);

class Ruler {
public:
    Ruler();
    ~Ruler();

    double widthOf(QStringView line, const Style& style);
    /// Breaks at every '\n' and wherever a line would grow wider than `width`: between Chinese characters or words,
    /// never before closing punctuation or after opening, and within a word only when it fills a line by itself.
    QStringList linesOf(const QString& text, const Style& style, double width);
    /// As much of the first line as fits, with an ellipsis for the rest.
    QString clipped(const QString& text, const Style& style, double width);

private:
    struct Face;
    Face& faceOf(const Style& style);
    void appendLines(QStringList& lines, const QString& paragraph, const Style& style, double width);
    qsizetype lengthThatFits(QStringView text, const Style& style, double width);

    std::map<std::pair<QString, bool>, std::unique_ptr<Face>> faces_;
};

} // namespace nv::report
