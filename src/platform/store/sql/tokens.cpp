/*
 * Cuts SQL text into runs and tokens without judging its grammar. forEachRun() parts code from
 * quoted texts and comments, and tokensOf() cuts only the code further, keeping each other run as
 * one token. Positions refer to the text as given.
 */
#include "platform/store/sql/tokens.h"

namespace nv::sql {

// The runs come in order and cover the text without gaps. `a='x' -- y` gives code at 0 of length
// 2, the text at 2 of length 3, a blank of code at 5 and the comment at 6 of length 4.
void forEachRun(const QString& sql, const std::function<void(qsizetype at, qsizetype length, bool isCode)>& visit) {
    qsizetype code = 0;
    qsizetype at = 0;
    while (at < sql.size()) {
        const QChar c = sql[at];
        qsizetype end = -1;
        if (c == '\'' || c == '"') {
            // A doubled quote needs no case of its own: 'it''s' gives two adjoining runs. A quote
            // that is not closed runs to the end.
            const qsizetype close = sql.indexOf(c, at + 1);
            end = close < 0 ? sql.size() : close + 1;
        } else if (c == '$' && QStringView(sql).mid(at, 2) == u"$$") {
            const qsizetype close = sql.indexOf("$$", at + 2);
            end = close < 0 ? sql.size() : close + 2;
        } else if (c == '-' && QStringView(sql).mid(at, 2) == u"--") {
            const qsizetype close = sql.indexOf('\n', at);
            // The line break stays outside the comment and begins the next run of code.
            end = close < 0 ? sql.size() : close;
        }
        if (end < 0) {
            ++at;
            continue;
        }
        if (at > code)
            visit(code, at - code, true);
        visit(at, end - at, false);
        at = code = end;
    }
    if (sql.size() > code)
        visit(code, sql.size() - code, true);
}

std::vector<Token> tokensOf(const QString& sql) {
    std::vector<Token> tokens;
    // Kept across runs, so a quoted text within parentheses does not disturb the count.
    int depth = 0;
    forEachRun(sql, [&](qsizetype start, qsizetype length, bool isCode) {
        if (!isCode) {
            tokens.push_back({Token::Kind::Other, start, length, depth, {}, {}});
            return;
        }
        const qsizetype end = start + length;
        for (qsizetype at = start; at < end;) {
            const QChar c = sql[at];
            if (c.isSpace()) {
                ++at;
                continue;
            }
            // A point continues only what starts with a digit: 1.5 is one token, t.a is three.
            if (c.isLetterOrNumber() || c == '_') {
                qsizetype after = at + 1;
                while (after < end && (sql[after].isLetterOrNumber() || sql[after] == '_' || sql[after] == '$' ||
                                       (c.isDigit() && sql[after] == '.')))
                    ++after;
                const bool isWord = !c.isDigit();
                tokens.push_back({isWord ? Token::Kind::Word : Token::Kind::Other,
                                  at,
                                  after - at,
                                  depth,
                                  isWord ? sql.mid(at, after - at).toUpper() : QString(),
                                  {}});
                at = after;
                continue;
            }
            // Lowered before the sign is stored and raised after it, so both parentheses carry the
            // outer depth: in f(a), only a has depth 1.
            if (c == ')')
                --depth;
            tokens.push_back({Token::Kind::Sign, at, 1, depth, {}, c});
            if (c == '(')
                ++depth;
            ++at;
        }
    });
    return tokens;
}

} // namespace nv::sql
