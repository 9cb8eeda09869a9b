#include "platform/store/sql/comparisons.h"

#include "platform/store/sql/tokens.h"

#include <algorithm>
#include <optional>

namespace nv::sql {
namespace {

/// Where the parenthesis at `close` opens.
std::optional<std::size_t> openingOf(const std::vector<Token>& tokens, std::size_t close) {
    for (std::size_t at = close; at-- > 0;)
        if (isSign(tokens[at], '(') && tokens[at].depth == tokens[close].depth)
            return at;
    return std::nullopt;
}

/// Where the parenthesis at `open` closes.
std::optional<std::size_t> closingOf(const std::vector<Token>& tokens, std::size_t open) {
    for (std::size_t at = open + 1; at < tokens.size(); ++at)
        if (isSign(tokens[at], ')') && tokens[at].depth == tokens[open].depth)
            return at;
    return std::nullopt;
}

/// Whether the parentheses from `open` to `close` hold a value of a function or an expression that SQLite compares
/// without a collation: not a query, whose column brings its own, nor a list of several.
bool holdsExpression(const std::vector<Token>& tokens, std::size_t open, std::size_t close) {
    if (open + 1 < tokens.size() && isWord(tokens[open + 1], u"SELECT"))
        return false;
    for (std::size_t at = open + 1; at < close; ++at)
        if (tokens[at].depth == tokens[open].depth + 1 && isSign(tokens[at], ','))
            return open > 0 && tokens[open - 1].kind == Token::Kind::Word && !isWord(tokens[open - 1], u"IN") &&
                   !isWord(tokens[open - 1], u"VALUES");
    return open == 0 || !isWord(tokens[open - 1], u"IN");
}

/// The comparison that begins at `at`, as many signs as it has, or 0.
std::size_t comparisonAt(const std::vector<Token>& tokens, std::size_t at) {
    const auto sign = [&](std::size_t index) {
        return index < tokens.size() && tokens[index].kind == Token::Kind::Sign ? tokens[index].sign : QChar();
    };
    const QChar first = sign(at);
    if (first != '=' && first != '<' && first != '>' && first != '!')
        return 0;
    // The second sign of a pair, or an arrow of JSON.
    if (at > 0 && QStringView(u"=<>!-").contains(sign(at - 1)) &&
        tokens[at - 1].at + tokens[at - 1].length == tokens[at].at)
        return 0;
    const QChar second = sign(at + 1);
    const bool joined = at + 1 < tokens.size() && tokens[at].at + 1 == tokens[at + 1].at;
    if (joined && (second == '=' || (first == '<' && second == '>')))
        return 2;
    return first == '!' ? 0 : 1;
}

bool isPlainValue(const Token& token) {
    return token.kind == Token::Kind::Other || isSign(token, '?');
}

} // namespace

QString withTextComparisonsInBig5(const QString& sql) {
    // Without a parenthesis there is no function; a statement is read once, when it is first prepared.
    if (!sql.contains('('))
        return sql;
    const std::vector<Token> tokens = tokensOf(sql);
    QList<qsizetype> places;
    const auto collateAfter = [&](std::size_t close) { places << tokens[close].at + 1; };
    for (std::size_t at = 1; at < tokens.size(); ++at) {
        const std::size_t signs = comparisonAt(tokens, at);
        const bool isIn = isWord(tokens[at], u"IN") || isWord(tokens[at], u"BETWEEN");
        if (signs == 0 && !isIn)
            continue;
        // A value of a function on the left: the comparison takes the key of the texts, as a field's would. Against a
        // field it already takes that field's collation, which for a number compares it as one.
        const std::size_t right = at + signs;
        const bool againstField = signs > 0 && right < tokens.size() && tokens[right].kind == Token::Kind::Word &&
                                  !(right + 1 < tokens.size() && isSign(tokens[right + 1], '('));
        if (isSign(tokens[at - 1], ')')) {
            if (againstField)
                continue;
            if (const auto open = openingOf(tokens, at - 1); open && holdsExpression(tokens, *open, at - 1))
                collateAfter(at - 1);
            continue;
        }
        // A constant or a parameter on the left and a function's value on the right.
        if (signs > 0 && isPlainValue(tokens[at - 1]) && right + 1 < tokens.size() &&
            tokens[right].kind == Token::Kind::Word && isSign(tokens[right + 1], '('))
            if (const auto close = closingOf(tokens, right + 1); close && holdsExpression(tokens, right + 1, *close))
                collateAfter(*close);
    }
    std::ranges::sort(places);
    places.erase(std::unique(places.begin(), places.end()), places.end());
    QString rewritten = sql;
    for (qsizetype index = places.size(); index-- > 0;)
        rewritten.insert(places[index], QStringLiteral(" COLLATE BIG5"));
    return rewritten;
}

} // namespace nv::sql
