/*
 * Turns the words of a layout into content: fixed text with holes, a hole being an expression and
 * its mask. Content::parse is the way in; quoted text is split at its braces, and a hole has its
 * mask cut off before the rest goes to Expression::parse. That lifts calls such as sum(x) out of
 * the source, parses their operands by calling itself, and leaves numbered names in their place.
 * Nothing is evaluated here.
 */
#include "platform/report/content.h"

#include <QRegularExpression>

namespace nv::report {
namespace {

constexpr qsizetype longestExpression = 2000;

bool isNameCharacter(QChar character) {
    return character.isLetterOrNumber() || character == '_' || character == '$';
}

bool isName(const QString& text) {
    return !text.isEmpty() && !text.front().isDigit() && std::ranges::all_of(text, isNameCharacter) && text != "true" &&
           text != "false";
}

std::optional<Sum::Over> sumCalled(QStringView name) {
    if (name == u"sum")
        return Sum::Over::Band;
    if (name == u"grandsum")
        return Sum::Over::Document;
    if (name == u"running")
        return Sum::Over::DocumentSoFar;
    if (name == u"grouprunning")
        return Sum::Over::GroupSoFar;
    if (name == u"pagesum")
        return Sum::Over::Page;
    return std::nullopt;
}

/// "amount|money nozero". A lone bar followed only by words and figures begins the mask.
Content::Part holeOf(const QString& inside, const Place& place) {
    // The lookbehind and the letter wanted after the bar keep "a || b" whole. Without a match
    // capturedStart() is -1, and left(-1) gives the entire text.
    static const QRegularExpression masked(R"((?<!\|)\|\s*([A-Za-z][A-Za-z0-9 ]*)$)");
    const auto match = masked.match(inside);
    Content::Part part{.hole = Expression::parse(inside.left(match.capturedStart()), place)};
    if (match.hasMatch()) {
        Words words(place);
        for (const QString& word : match.captured(1).split(' ', Qt::SkipEmptyParts))
            words.append({Word::Kind::Plain, word, place});
        while (!words.isEmpty())
            if (!part.mask.takeFrom(words))
                words.fail("不認得的格式 " + words.take().text);
    }
    return part;
}

Content textWithHoles(const QString& text, const Place& place) {
    Content content;
    QString fixed;
    for (qsizetype at = 0; at < text.size(); ++at) {
        // A backslash before n makes a line break and before any other character lets it through
        // as it is, so \{ prints a brace; at the very end of the text it stays a backslash.
        if (text[at] == '\\' && at + 1 < text.size()) {
            fixed += text[++at] == 'n' ? QChar('\n') : text[at];
        } else if (text[at] == '{') {
            const qsizetype end = closingBracket(text, at);
            content.parts.push_back(holeOf(text.mid(at + 1, end - at - 1), place));
            // The text goes with the hole that follows it: "No. {id} end" gives "No. " with a
            // hole, then " end" with none.
            content.parts.back().text = std::exchange(fixed, {});
            at = end;
        } else {
            fixed += text[at];
        }
    }
    if (!fixed.isEmpty())
        content.parts.push_back({.text = fixed});
    return content;
}

} // namespace

bool Mask::takeFrom(Words& words) {
    static constexpr std::pair<const char*, Kind> named[] = {
        {"money", Kind::Money},       {"price", Kind::Price}, {"quantity", Kind::Quantity}, {"total", Kind::Total},
        {"decimals", Kind::Decimals}, {"date", Kind::Date},   {"longdate", Kind::LongDate}};
    // Independent of the kind, so "money nozero" takes two calls and sets both.
    if (words.takes("nozero"))
        return blankWhenZero = true;
    for (const auto& [name, namedKind] : named) {
        if (!words.takes(name))
            continue;
        kind = namedKind;
        if (kind == Kind::Decimals)
            decimals = static_cast<int>(words.takeNumber(0, 9));
        return true;
    }
    return false;
}

Expression Expression::parse(const QString& source, const Place& place) {
    if (source.trimmed().isEmpty())
        throw LayoutError(place, "大括號內沒有運算式");
    if (source.size() > longestExpression)
        throw LayoutError(place, "運算式太長");

    Expression expression{.place = place};
    for (qsizetype at = 0, end = 0; at < source.size(); at = end) {
        // Quoted text is one token, so a sum( inside quotes is left alone.
        end = source[at] == '"' || source[at] == '\'' ? closingQuote(source, at) + 1 : at + 1;
        while (isNameCharacter(source[at]) && end < source.size() && isNameCharacter(source[end]))
            ++end;
        const QString token = source.mid(at, end - at);
        const auto over = sumCalled(token);
        // A sum needs its bracket right after the name and no dot before it; x.sum(y) stays in the
        // source.
        if (!over || end >= source.size() || source[end] != '(' || expression.source.endsWith('.')) {
            expression.source += token;
            continue;
        }
        const qsizetype close = closingBracket(source, end);
        if (close < 0)
            throw LayoutError(place, token + " 缺少右括號 )");
        expression.source += "$sum" + QString::number(expression.sums.size());
        // An operand numbers its own sums from 0: sum(a*running(b)) leaves $sum0 here and a*$sum0
        // in the operand.
        expression.sums.push_back(
            {*over, std::make_shared<Expression>(parse(source.mid(end + 1, close - end - 1), place))});
        end = close + 1;
    }
    expression.source = expression.source.trimmed();
    // A lone sum(x) counts as a name too, since its source is now $sum0 and $ is a name character.
    expression.isName = report::isName(expression.source);
    if (expression.isName)
        expression.source = expression.source.toLower();
    return expression;
}

Content Content::parse(const Word& word) {
    if (word.kind == Word::Kind::Text)
        return textWithHoles(word.text, word.place);
    if (word.kind != Word::Kind::Expression && !isName(word.text))
        throw LayoutError(word.place, "這裡需要欄位名稱、\"文字\" 或 {運算式},而不是 " + word.text);
    return {{holeOf(word.text, word.place)}};
}

Content Content::sumOf(const Content& content, const Place& place) {
    if (!content.isValue())
        throw LayoutError(place, "sum 只能用在欄位或運算式");
    // The operand keeps its own list of sums, so this one can be $sum0 in a fresh list. The mask
    // carries over to the total.
    const Sum sum{Sum::Over::Band, std::make_shared<Expression>(*content.parts[0].hole)};
    return {{{.hole = Expression{"$sum0", true, {sum}, place}, .mask = content.parts[0].mask}}};
}

} // namespace nv::report
