#include "platform/store/pg/orders.h"

#include "platform/store/pg/definitions.h"
#include "platform/store/sql/tokens.h"

#include <QHash>

#include <algorithm>

namespace nv::pg {

QSet<QString> textNames(const Catalogue& catalogue) {
    QHash<QString, bool> isText;
    for (const DatabaseDefinition& database : catalogue.databases)
        for (const TableDefinition& table : database.tables)
            for (const Field& field : *table.columns) {
                const QString name = field.name.toLower();
                const auto known = isText.constFind(name);
                isText[name] = field.isText() && (known == isText.constEnd() || *known);
            }
    QSet<QString> names;
    for (auto each = isText.constBegin(); each != isText.constEnd(); ++each)
        if (each.value())
            names.insert(each.key());
    return names;
}

namespace {

using sql::isSign;
using sql::isWord;
using Token = sql::Token;

/// A span of tokens, [first, last).
struct Span {
    std::size_t first, last;
};

/// A column as a name alone or with its table, `code` or `t.code`: the name in lower case, or nothing.
QString columnOf(const std::vector<Token>& tokens, Span span) {
    const std::size_t count = span.last - span.first;
    if (count == 0 || tokens[span.last - 1].kind != Token::Kind::Word)
        return {};
    const Token& last = tokens[span.last - 1];
    if (count == 1 ||
        (count == 3 && tokens[span.first].kind == Token::Kind::Word && isSign(tokens[span.first + 1], '.')))
        return last.word.toLower();
    return {};
}

/// The query that an ORDER BY at `at` sorts: where the text of its own parentheses, or the statement, begins.
std::size_t levelStart(const std::vector<Token>& tokens, std::size_t at) {
    const int depth = tokens[at].depth;
    while (at > 0 && tokens[at - 1].depth >= depth)
        --at;
    return at;
}

/// The output columns of the query in [start, end) that are named, each with its expression's span.
QHash<QString, Span> outputColumns(const std::vector<Token>& tokens, std::size_t start, std::size_t end) {
    QHash<QString, Span> columns;
    const int depth = tokens[start].depth;
    std::size_t select = end;
    // The first names them, also in a union.
    for (std::size_t at = start; at < end && select == end; ++at)
        if (tokens[at].depth == depth && isWord(tokens[at], u"SELECT"))
            select = at;
    if (select == end)
        return columns;
    const auto addItem = [&](Span item) {
        if (item.last <= item.first)
            return;
        const Token& last = tokens[item.last - 1];
        // `expression AS name`, or `expression name` after anything but a sign within an expression.
        const auto isNamed = [&] {
            const Token& before = tokens[item.last - 2];
            return last.kind == Token::Kind::Word && (before.kind != Token::Kind::Sign || before.sign == ')');
        };
        if (item.last - item.first >= 2 && isNamed()) {
            const std::size_t expressionEnd = item.last - (isWord(tokens[item.last - 2], u"AS") ? 2 : 1);
            columns.insert(last.word.toLower(), {item.first, expressionEnd});
        } else if (const QString column = columnOf(tokens, item); !column.isEmpty()) {
            columns.insert(column, item);
        }
    };
    std::size_t itemStart = select + 1;
    if (itemStart < end && (isWord(tokens[itemStart], u"DISTINCT") || isWord(tokens[itemStart], u"ALL")))
        ++itemStart;
    for (std::size_t at = select + 1; at < end; ++at) {
        const Token& token = tokens[at];
        if (token.depth != depth)
            continue;
        if (isWord(token, u"FROM")) {
            end = at;
            break;
        }
        if (isSign(token, ',')) {
            addItem({itemStart, at});
            itemStart = at + 1;
        }
    }
    addItem({itemStart, end});
    return columns;
}

/// Whether the ORDER BY of the query in [start, end) may only name its output columns, or its terms must stand in
/// the select list: a union, intersection or difference, or DISTINCT.
bool ordersOutputAlone(const std::vector<Token>& tokens, std::size_t start, std::size_t end) {
    const int depth = tokens[start].depth;
    for (std::size_t at = start; at < end; ++at) {
        const Token& token = tokens[at];
        if (token.depth != depth)
            continue;
        if (isWord(token, u"UNION") || isWord(token, u"INTERSECT") || isWord(token, u"EXCEPT"))
            return true;
        // Also `count(DISTINCT x ORDER BY x)`, but not `a IS DISTINCT FROM b`.
        if (isWord(token, u"DISTINCT") && (at == start || isWord(tokens[at - 1], u"SELECT")))
            return true;
    }
    return false;
}

bool endsOrder(const Token& token) {
    static const QStringList ends{"LIMIT", "OFFSET", "FETCH", "FOR", "ROWS", "RANGE", "GROUPS", "WINDOW"};
    return token.kind == Token::Kind::Word ? ends.contains(token.word) : isSign(token, ';');
}

/// The term without ASC, DESC, NULLS FIRST or NULLS LAST at its end.
Span withoutDirection(const std::vector<Token>& tokens, Span term) {
    if (term.last - term.first >= 2 && isWord(tokens[term.last - 2], u"NULLS") &&
        (isWord(tokens[term.last - 1], u"FIRST") || isWord(tokens[term.last - 1], u"LAST")))
        term.last -= 2;
    if (term.last > term.first && (isWord(tokens[term.last - 1], u"ASC") || isWord(tokens[term.last - 1], u"DESC")))
        --term.last;
    return term;
}

} // namespace

QString inBig5Orders(const QString& sql, const QSet<QString>& texts) {
    if (!sql.contains(QStringLiteral("order"), Qt::CaseInsensitive))
        return sql;
    const std::vector<Token> tokens = sql::tokensOf(sql);
    const auto textOf = [&](Span span) {
        const qsizetype at = tokens[span.first].at;
        return sql.mid(at, tokens[span.last - 1].at + tokens[span.last - 1].length - at);
    };
    const auto keyOf = [&](const QString& term) { return QString("%1.big5key(%2)").arg(functionSchema, term); };
    const auto isSame = [&](Span a, Span b) {
        return a.last - a.first == b.last - b.first &&
               std::equal(tokens.begin() + std::ptrdiff_t(a.first), tokens.begin() + std::ptrdiff_t(a.last),
                          tokens.begin() + std::ptrdiff_t(b.first), [&](const Token& x, const Token& y) {
                              return x.kind == y.kind && x.word == y.word && x.sign == y.sign &&
                                     (x.kind != Token::Kind::Other ||
                                      QStringView(sql).mid(x.at, x.length) == QStringView(sql).mid(y.at, y.length));
                          });
    };
    struct Replacement {
        qsizetype at, length;
        QString text;
    };
    std::vector<Replacement> replacements;
    for (std::size_t at = 0; at + 1 < tokens.size(); ++at) {
        if (!isWord(tokens[at], u"ORDER") || !isWord(tokens[at + 1], u"BY"))
            continue;
        const int depth = tokens[at].depth;
        std::vector<Span> terms;
        std::size_t termStart = at + 2, end = termStart;
        for (; end < tokens.size(); ++end) {
            const Token& token = tokens[end];
            if (token.depth < depth || (token.depth == depth && endsOrder(token)))
                break;
            if (token.depth == depth && isSign(token, ',')) {
                terms.push_back({termStart, end});
                termStart = end + 1;
            }
        }
        terms.push_back({termStart, end});
        if (std::ranges::any_of(terms, [](Span term) { return term.last <= term.first; }))
            continue;
        const std::size_t start = levelStart(tokens, at);
        const QHash<QString, Span> output = outputColumns(tokens, start, at);
        if (!ordersOutputAlone(tokens, start, at)) {
            for (const Span term : terms) {
                const Span core = withoutDirection(tokens, term);
                const QString name = columnOf(tokens, core);
                if (name.isEmpty())
                    continue;
                // A name alone names an output column before a column of the tables: the column it shows is keyed,
                // and an output column that an expression makes is left as it stands.
                Span keyed = core;
                if (core.last - core.first == 1)
                    if (const auto named = output.constFind(name); named != output.constEnd())
                        keyed = *named;
                if (texts.contains(columnOf(tokens, keyed)))
                    replacements.push_back({tokens[core.first].at, textOf(core).size(), keyOf(textOf(keyed))});
            }
            continue;
        }
        // A query that may only be ordered by its output columns is ordered from outside, where each term becomes
        // the output column it names and a text's key can be taken. Where a term names none, the order is left
        // as it stands.
        // DISTINCT ON keeps the first row of each group in this order, which an order from outside would not.
        const auto first = tokens.begin() + std::ptrdiff_t(start), stop = tokens.begin() + std::ptrdiff_t(at);
        const bool distinctOn = std::adjacent_find(first, stop, [&](const Token& a, const Token& b) {
                                    return a.depth == depth && isWord(a, u"DISTINCT") && isWord(b, u"ON");
                                }) != stop;
        if (distinctOn || (!isWord(tokens[start], u"SELECT") && !isWord(tokens[start], u"WITH")))
            continue;
        QStringList outer;
        bool keyedAny = false;
        for (const Span term : terms) {
            const Span core = withoutDirection(tokens, term);
            const QString direction = core.last < term.last ? ' ' + textOf({core.last, term.last}) : QString();
            if (core.last - core.first == 1 && tokens[core.first].kind == Token::Kind::Other &&
                tokens[core.first].length > 0 && sql[tokens[core.first].at].isDigit()) {
                outer << textOf(term);
                continue;
            }
            QString name;
            for (auto each = output.constBegin(); each != output.constEnd() && name.isEmpty(); ++each)
                if (isSame(*each, core) || (core.last - core.first == 1 && columnOf(tokens, core) == each.key()))
                    name = each.key();
            if (name.isEmpty()) {
                outer.clear();
                break;
            }
            const bool isText = texts.contains(columnOf(tokens, output.value(name)));
            keyedAny = keyedAny || isText;
            outer << (isText ? keyOf(name) : name) + direction;
        }
        if (outer.isEmpty() || !keyedAny)
            continue;
        const qsizetype orderAt = tokens[at - 1].at + tokens[at - 1].length;
        const Span last{terms.back().last - 1, terms.back().last};
        const qsizetype orderEnd = tokens[last.first].at + tokens[last.first].length;
        replacements.push_back({tokens[start].at, 0, "SELECT * FROM ("});
        replacements.push_back({orderAt, orderEnd - orderAt, ") AS ordered ORDER BY " + outer.join(", ")});
    }
    QString rewritten = sql;
    std::ranges::stable_sort(replacements, [](const Replacement& a, const Replacement& b) { return a.at > b.at; });
    for (const Replacement& each : replacements)
        rewritten.replace(each.at, each.length, each.text);
    return rewritten;
}

} // namespace nv::pg
