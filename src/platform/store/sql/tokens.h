#pragma once

// The words and signs of an SQL statement, for the few places where the stores read a statement before they run it.

#include <QString>

#include <functional>
#include <vector>

namespace nv::sql {

/// Calls `visit` for each run of the statement in turn: runs of SQL (`isCode`), and runs that a store takes as
/// they stand, each whole with its signs: a text or a name in quotes, a comment to the end of its line, a body in
/// dollar quotes.
void forEachRun(const QString& sql, const std::function<void(qsizetype at, qsizetype length, bool isCode)>& visit);

struct Token {
    enum class Kind { Word, Sign, Other } kind;
    qsizetype at, length;
    int depth;    ///< Within how many parentheses; those of a pair stand outside.
    QString word; ///< A word in upper case.
    QChar sign;
};

/// The words and signs of the statement's SQL; whatever stands in quotes, a comment or a number is one Other.
std::vector<Token> tokensOf(const QString& sql);

inline bool isWord(const Token& token, QStringView word) {
    return token.kind == Token::Kind::Word && token.word == word;
}

inline bool isSign(const Token& token, char sign) {
    return token.kind == Token::Kind::Sign && token.sign == QChar(sign);
}

} // namespace nv::sql
