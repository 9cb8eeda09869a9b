#pragma once

// The first step in reading a layout: its text becomes statements made of words.

#include "platform/report/layout_error.h"

#include <deque>
#include <optional>
#include <vector>

namespace nv::report {

struct Word {
    enum class Kind {
        Plain,      ///< bold, 24mm, ctmname
        Text,       ///< "...", without its quotes
        Expression, ///< {...}, without its braces
        Bar,        ///< |, which begins a cell
    };

    Kind kind = Kind::Plain;
    QString text;
    Place place;
};

/// The words of one statement, taken from the front. What is missing or of the wrong kind throws LayoutError.
class Words {
public:
    explicit Words(Place place) : place_(std::move(place)) {}

    /// Where the word last taken stands.
    const Place& place() const { return place_; }
    bool isEmpty() const { return words_.empty(); }
    /// Whether the options of this row or cell are over.
    bool atCellEnd() const { return isEmpty() || words_.front().kind == Word::Kind::Bar; }
    void append(Word word) { words_.push_back(std::move(word)); }

    const Word& next() const { return words_.front(); }
    Word take();
    /// Takes the next word when it is `keyword`.
    bool takes(const char* keyword);
    QString takeName();
    double takeNumber(double least, double most);
    /// "24mm", in points.
    double takeLength();
    std::optional<double> takeNumberIfAny(double least, double most);
    std::optional<double> takeLengthIfAny();
    void expectEnd();

    [[noreturn]] void fail(const QString& fault) const { throw LayoutError(place_, fault); }

private:
    std::optional<double> takeFigure(QStringView unit, double least, double most);

    Place place_;
    std::deque<Word> words_;
};

/// One statement to a line; a line that begins with '|' goes on with the one before, and '#' begins a comment.
std::vector<Words> statementsOf(const QString& file, const QString& text);

/// The index of the bracket that closes the '{' or '(' at `open`, passing over quoted text; -1 when there is none.
qsizetype closingBracket(QStringView text, qsizetype open);
/// The index of the quote that closes the one at `open`; the length of the text when there is none.
qsizetype closingQuote(QStringView text, qsizetype open);

} // namespace nv::report
