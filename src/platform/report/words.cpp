/*
 * Cuts the text of a layout into statements, each a queue of words that is read from the front.
 * statementsOf goes through the lines, and appendWords splits each into words, using the searches
 * for closing quotes and brackets to pass over nested text. Every word carries its place, which
 * take makes the statement's own, so that an error names the line of the word last taken.
 */
#include "platform/report/words.h"

#include "platform/report/document.h"

namespace nv::report {
namespace {

constexpr double longestLengthInMm = 2000;

/// The end of a quoted text, whose holes may hold quotes of their own.
qsizetype endOfText(QStringView line, qsizetype open, const Place& place) {
    // A hole is jumped over as a whole, so in "a {x ? "b" : "c"} d" only the last quote ends the
    // text. A backslash hides the character after it.
    for (qsizetype at = open + 1; at < line.size(); ++at) {
        if (line[at] == '\\')
            ++at;
        else if (line[at] == '"')
            return at;
        else if (line[at] == '{' && (at = closingBracket(line, at)) < 0)
            throw LayoutError(place, "缺少右大括號 }");
    }
    throw LayoutError(place, "文字缺少結尾的引號 \"");
}

void appendWords(Words& words, const QString& line, const Place& place) {
    // Each branch leaves `at` on the last character of its word. Quoted texts and braces are
    // passed in one go, so a '#' inside them begins no comment.
    for (qsizetype at = 0; at < line.size() && line[at] != '#'; ++at) {
        const qsizetype start = at;
        if (line[at] == '|') {
            words.append({Word::Kind::Bar, "|", place});
        } else if (line[at] == '"') {
            at = endOfText(line, start, place);
            words.append({Word::Kind::Text, line.mid(start + 1, at - start - 1), place});
        } else if (line[at] == '{') {
            if ((at = closingBracket(line, start)) < 0)
                throw LayoutError(place, "缺少右大括號 }");
            words.append({Word::Kind::Expression, line.mid(start + 1, at - start - 1), place});
        } else if (!line[at].isSpace()) {
            // Looks one character ahead, so that `bold|"x"` gives three words without a blank
            // between them.
            while (at + 1 < line.size() && !line[at + 1].isSpace() && !QStringView(u"|\"{#").contains(line[at + 1]))
                ++at;
            words.append({Word::Kind::Plain, line.mid(start, at - start + 1), place});
        }
    }
}

} // namespace

Word Words::take() {
    if (isEmpty())
        fail("這一行還沒寫完");
    Word word = std::move(words_.front());
    words_.pop_front();
    // Set before the caller judges the word, so that a complaint about it points to its own line.
    place_ = word.place;
    return word;
}

// Nothing is taken on a mismatch, so callers can try one keyword after another. A quoted text is
// no keyword, even with the same letters.
bool Words::takes(const char* keyword) {
    if (isEmpty() || words_.front().kind != Word::Kind::Plain ||
        words_.front().text.compare(QLatin1String(keyword), Qt::CaseInsensitive) != 0)
        return false;
    take();
    return true;
}

QString Words::takeName() {
    const Word word = take();
    if (word.kind != Word::Kind::Plain)
        fail("這裡需要名稱,而不是 " + word.text);
    return word.text.toLower();
}

// A word of another form stays in the queue and gives nothing; a figure out of range is an error.
// Both limits are allowed.
std::optional<double> Words::takeFigure(QStringView unit, double least, double most) {
    if (isEmpty() || words_.front().kind != Word::Kind::Plain)
        return std::nullopt;
    const QString text = words_.front().text;
    // The first character must be a digit, which rules out "-5" and ".5". "20mm" loses its unit
    // and gives 20; with an empty unit the same word is no number.
    bool isNumber = text.front().isDigit() && text.endsWith(unit);
    const double figure = isNumber ? text.chopped(unit.size()).toDouble(&isNumber) : 0;
    if (!isNumber)
        return std::nullopt;
    take();
    if (figure < least || figure > most)
        fail(QString("%1 超出範圍(%2 至 %3)").arg(text).arg(least).arg(most));
    return figure;
}

std::optional<double> Words::takeNumberIfAny(double least, double most) {
    return takeFigure(u"", least, most);
}

std::optional<double> Words::takeLengthIfAny() {
    const auto millimetres = takeFigure(u"mm", 0, longestLengthInMm);
    return millimetres ? std::optional(*millimetres * pointsPerMm) : std::nullopt;
}

double Words::takeNumber(double least, double most) {
    if (const auto number = takeNumberIfAny(least, most))
        return *number;
    // take runs before fail does, so the error has the place of the wrong word; at the end of the
    // statement take throws its own error instead.
    fail("這裡需要數字,而不是 " + take().text);
}

double Words::takeLength() {
    if (const auto length = takeLengthIfAny())
        return *length;
    fail("這裡需要長度(如 20mm),而不是 " + take().text);
}

void Words::expectEnd() {
    if (!isEmpty())
        fail("多餘的 " + take().text);
}

std::vector<Words> statementsOf(const QString& file, const QString& text) {
    std::vector<Words> statements;
    Place place{file, 0};
    for (const QString& line : text.split('\n')) {
        // Blank lines and comments count as well, which keeps the numbers those of the file, from
        // 1.
        ++place.line;
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith('#'))
            continue;
        // A '|' line with no statement before it starts one itself. Comments between a statement
        // and its '|' lines do not part them.
        if (statements.empty() || !trimmed.startsWith('|'))
            statements.emplace_back(place);
        appendWords(statements.back(), trimmed, place);
    }
    return statements;
}

qsizetype closingQuote(QStringView text, qsizetype open) {
    qsizetype at = open + 1;
    // The step over an escaped character can pass the end of the text, hence the limit below.
    while (at < text.size() && text[at] != text[open])
        at += text[at] == '\\' ? 2 : 1;
    return std::min(at, text.size());
}

qsizetype closingBracket(QStringView text, qsizetype open) {
    const QChar closing = text[open] == '{' ? '}' : ')';
    int depth = 0;
    // Counts only brackets of the kind at `open`. An unclosed quote moves `at` to the end of the
    // text, so the answer is -1.
    for (qsizetype at = open; at < text.size(); ++at) {
        if (text[at] == '"' || text[at] == '\'')
            at = closingQuote(text, at);
        else if (text[at] == text[open])
            ++depth;
        else if (text[at] == closing && --depth == 0)
            return at;
    }
    return -1;
}

} // namespace nv::report
