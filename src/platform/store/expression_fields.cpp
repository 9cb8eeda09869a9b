// The fields of result columns that are expressions, told by the expressions themselves.

#include "platform/store/catalogue.h"
#include "platform/store/sql/syntax.h"
#include "platform/store/sql/tokens.h"

namespace nv {
namespace {

using sql::isSign;
using sql::isWord;
using sql::Token;

/// A span of tokens, [first, last).
struct Span {
    std::size_t first, last;
    std::size_t size() const { return last - first; }
};

Field numberField() {
    return Field{{}, FieldType::Numeric};
}

Field textField() {
    return Field{{}, FieldType::Memo};
}

/// The parts of `span` between the tokens at its own depth that `splits` picks.
std::vector<Span> partsOf(const std::vector<Token>& tokens, Span span,
                          const std::function<bool(const Token&)>& splits) {
    std::vector<Span> parts;
    if (span.size() == 0)
        return parts;
    const int depth = tokens[span.first].depth;
    std::size_t start = span.first;
    for (std::size_t at = span.first; at < span.last; ++at)
        if (tokens[at].depth == depth && splits(tokens[at])) {
            parts.push_back({start, at});
            start = at + 1;
        }
    parts.push_back({start, span.last});
    return parts;
}

class Typing {
public:
    Typing(const QString& sql, const std::vector<Token>& tokens, const QHash<QString, Field>& fields)
        : sql_(sql), tokens_(tokens), fields_(fields) {}

    /// The items of the select list of the query that begins at `select` (its word SELECT), without their names.
    std::vector<Span> selectItems(std::size_t select) const {
        const int depth = tokens_[select].depth;
        std::size_t end = select + 1;
        static const QStringList ends{"FROM",   "WHERE", "GROUP",     "HAVING", "ORDER",  "LIMIT",
                                      "WINDOW", "UNION", "INTERSECT", "EXCEPT", "OFFSET", "FETCH"};
        while (end < tokens_.size() && tokens_[end].depth >= depth &&
               !(tokens_[end].depth == depth &&
                 ((tokens_[end].kind == Token::Kind::Word && ends.contains(tokens_[end].word)) ||
                  isSign(tokens_[end], ';'))))
            ++end;
        std::size_t start = select + 1;
        if (start < end && (isWord(tokens_[start], u"DISTINCT") || isWord(tokens_[start], u"ALL")))
            ++start;
        std::vector<Span> items = partsOf(tokens_, {start, end}, [](const Token& t) { return isSign(t, ','); });
        for (Span& item : items)
            item = withoutName(item);
        return items;
    }

    bool isStar(Span item) const { return item.size() > 0 && isSign(tokens_[item.last - 1], '*') && item.size() != 2; }

    /// What the expression gives, where that can be told from it.
    std::optional<Field> of(Span span) const {
        if (span.size() == 0)
            return std::nullopt;
        if (const auto inner = parenthesised(span)) {
            if (isWord(tokens_[inner->first], u"SELECT")) {
                const std::vector<Span> items = selectItems(inner->first);
                return items.empty() ? std::nullopt : of(items.front());
            }
            return of(*inner);
        }
        if (isWord(tokens_[span.first], u"CASE") && isWord(tokens_[span.last - 1], u"END"))
            return ofCase(span);
        if (const auto logical = comparison(span))
            return logical;
        // Arithmetic gives a number, whatever it reads; a concatenation a text.
        bool arithmetic = false;
        for (std::size_t at = span.first; at < span.last; ++at) {
            const Token& token = tokens_[at];
            if (token.depth != tokens_[span.first].depth || token.kind != Token::Kind::Sign)
                continue;
            if (token.sign == '|')
                return textField();
            if (QStringView(u"+-*/%").contains(token.sign))
                arithmetic = true;
        }
        if (arithmetic)
            return numberField();
        if (span.size() == 1)
            return ofTerm(tokens_[span.first]);
        if (span.size() == 3 && isSign(tokens_[span.first + 1], '.'))
            return ofTerm(tokens_[span.last - 1]);
        if (tokens_[span.first].kind == Token::Kind::Word && isSign(tokens_[span.first + 1], '(') &&
            isSign(tokens_[span.last - 1], ')'))
            return ofCall(tokens_[span.first].word, {span.first + 2, span.last - 1});
        return std::nullopt;
    }

private:
    QString textOf(const Token& token) const { return sql_.mid(token.at, token.length); }

    /// The item without `AS name`, or a name that follows it.
    Span withoutName(Span item) const {
        if (item.size() >= 2) {
            const Token& last = tokens_[item.last - 1];
            const Token& before = tokens_[item.last - 2];
            const bool isName = last.kind == Token::Kind::Word || textOf(last).startsWith('"');
            if (isName && isWord(before, u"AS"))
                return {item.first, item.last - 2};
            if (isName && (before.kind != Token::Kind::Sign || before.sign == ')') && !isWord(last, u"END") &&
                !isWord(before, u"CASE"))
                return {item.first, item.last - 1};
        }
        return item;
    }

    /// The span within the parentheses that enclose the whole of `span`.
    std::optional<Span> parenthesised(Span span) const {
        if (span.size() < 2 || !isSign(tokens_[span.first], '(') || !isSign(tokens_[span.last - 1], ')'))
            return std::nullopt;
        const int depth = tokens_[span.first].depth;
        for (std::size_t at = span.first + 1; at + 1 < span.last; ++at)
            if (tokens_[at].depth == depth)
                return std::nullopt;
        return Span{span.first + 1, span.last - 1};
    }

    std::optional<Field> comparison(Span span) const {
        static const QStringList words{"AND", "OR", "NOT", "IS", "IN", "LIKE", "GLOB", "BETWEEN", "EXISTS"};
        const int depth = tokens_[span.first].depth;
        for (std::size_t at = span.first; at < span.last; ++at) {
            const Token& token = tokens_[at];
            if (token.depth != depth)
                continue;
            if (isWord(token, u"CASE"))
                return std::nullopt;
            const bool compares = token.kind == Token::Kind::Sign && QStringView(u"=<>!").contains(token.sign);
            if (compares || (token.kind == Token::Kind::Word && words.contains(token.word)))
                return Field{{}, FieldType::Logical};
        }
        return std::nullopt;
    }

    /// The first of its results that tells its field.
    std::optional<Field> ofCase(Span span) const {
        const int depth = tokens_[span.first].depth;
        std::optional<std::size_t> start;
        for (std::size_t at = span.first + 1; at < span.last; ++at) {
            const Token& token = tokens_[at];
            if (token.depth != depth)
                continue;
            const bool ends = isWord(token, u"WHEN") || isWord(token, u"ELSE") || isWord(token, u"END");
            if (start && ends)
                if (const auto field = of({*start, at}))
                    return field;
            if (ends || isWord(token, u"THEN"))
                start = isWord(token, u"THEN") || isWord(token, u"ELSE") ? std::optional(at + 1) : std::nullopt;
        }
        return std::nullopt;
    }

    std::optional<Field> ofTerm(const Token& token) const {
        if (token.kind == Token::Kind::Other) {
            const QString text = textOf(token);
            if (text.startsWith('\''))
                return textField();
            if (text.startsWith('"'))
                return fieldNamed(text.mid(1, text.size() - 2).toLower());
            return text.front().isDigit() ? std::optional(numberField()) : std::nullopt;
        }
        if (token.kind != Token::Kind::Word || token.word == "NULL")
            return std::nullopt;
        if (token.word == "TRUE" || token.word == "FALSE")
            return Field{{}, FieldType::Logical};
        return fieldNamed(token.word.toLower());
    }

    std::optional<Field> fieldNamed(const QString& name) const {
        const auto found = fields_.constFind(name);
        return found == fields_.constEnd() ? std::nullopt : std::optional(*found);
    }

    std::optional<Field> ofCall(const QString& function, Span inside) const {
        const std::vector<Span> arguments = partsOf(tokens_, inside, [](const Token& t) { return isSign(t, ','); });
        const auto first = [&]() -> std::optional<Field> {
            Span argument = arguments.front();
            if (argument.size() > 0 && isWord(tokens_[argument.first], u"DISTINCT"))
                ++argument.first;
            return of(argument);
        };
        static const QStringList texts{"CUT",    "SUBSTR", "SUBSTRING", "TRIM",   "LTRIM",        "RTRIM",
                                       "UPPER",  "LOWER",  "REPLACE",   "LEFT",   "RIGHT",        "HEX",
                                       "PRINTF", "FORMAT", "CHAR",      "CONCAT", "GROUP_CONCAT", "STRING_AGG"};
        static const QStringList numbers{"LENGTH", "INSTR", "UNDASHED_INSTR", "AVG"};
        if (function == "COUNT")
            return Field{{}, FieldType::Integer};
        if (function == "MIN" || function == "MAX" || function == "ABS" || function == "ROUND")
            return arguments.size() == 1 || function == "ROUND" ? first() : std::nullopt;
        if (function == "SUM" || function == "TOTAL") {
            const auto summed = first();
            return summed && summed->isNumber() ? std::optional(numberField()) : std::nullopt;
        }
        if (function == "IFNULL" || function == "COALESCE" || function == "NULLIF") {
            for (const Span argument : arguments)
                if (const auto field = of(argument))
                    return field;
            return std::nullopt;
        }
        if (function == "CAST")
            return ofCast(inside);
        if (texts.contains(function))
            return textField();
        if (numbers.contains(function))
            return numberField();
        return std::nullopt;
    }

    std::optional<Field> ofCast(Span inside) const {
        for (std::size_t at = inside.last; at-- > inside.first;)
            if (isWord(tokens_[at], u"AS") && at + 1 < inside.last) {
                const QString type = tokens_[at + 1].word;
                if (type.contains("INT"))
                    return Field{{}, FieldType::Integer};
                if (type.contains("CHAR") || type.contains("TEXT"))
                    return textField();
                if (type == "NUMERIC" || type == "DECIMAL" || type == "REAL")
                    return numberField();
                return std::nullopt;
            }
        return std::nullopt;
    }

    const QString& sql_;
    const std::vector<Token>& tokens_;
    const QHash<QString, Field>& fields_;
};

} // namespace

std::vector<std::optional<Field>> ExpressionFields::ofColumns(const QString& sql, int count) const {
    const auto kept = columns_.constFind(sql);
    if (kept != columns_.constEnd() && std::ssize(*kept) == count)
        return *kept;
    std::vector<std::optional<Field>> columns(count);
    if (const auto told = sql::resultFields(sql, *schema_); told && std::ssize(*told) == count) {
        columns = *told;
    } else {
        columns = ofTokens(sql, count);
    }
    // Bounded, since a statement may hold its values in its text.
    if (columns_.size() > 1000)
        columns_.clear();
    columns_.insert(sql, columns);
    return columns;
}

std::vector<std::optional<Field>> ExpressionFields::ofTokens(const QString& sql, int count) const {
    std::vector<std::optional<Field>> columns(count);
    const std::vector<Token> tokens = sql::tokensOf(sql);
    const auto select = std::ranges::find_if(tokens, [](const Token& t) { return isWord(t, u"SELECT"); });
    if (select != tokens.end()) {
        const Typing typing(sql, tokens, fields_);
        const std::vector<Span> items = typing.selectItems(static_cast<std::size_t>(select - tokens.begin()));
        // A star stands for columns of its own: the items after the last one are the last columns.
        const auto star = std::ranges::find_if(items, [&](Span item) { return typing.isStar(item); });
        const auto afterStars =
            std::find_if(items.rbegin(), items.rend(), [&](Span item) { return typing.isStar(item); });
        const int before = static_cast<int>(star - items.begin());
        const int after = static_cast<int>(afterStars - items.rbegin());
        if (star != items.end() || std::ssize(items) == count) {
            for (int index = 0; index < std::min(before, count); ++index)
                columns[index] = typing.of(items[index]);
            for (int index = 0; index < after && index < count - before; ++index)
                columns[count - 1 - index] = typing.of(items[items.size() - 1 - index]);
        }
    }
    return columns;
}

} // namespace nv
