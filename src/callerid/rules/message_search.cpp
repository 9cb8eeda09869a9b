#include "callerid/rules/message_search.h"

#include "platform/store/store.h"
#include "platform/values/big5.h"

#include <QRegularExpression>

namespace nv {

namespace {

const QRegularExpression wildcards("[%_]");

/// The pattern as a regular expression that finds it anywhere: '%' any run of characters, '_' any one.
QRegularExpression patternOf(const QString& text) {
    QString expression;
    for (const QChar sign : text)
        expression += sign == '%' ? ".*" : sign == '_' ? "." : QRegularExpression::escape(sign);
    return QRegularExpression(expression, QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

// "Contains" is exact in letter case. The SQL finds the rows that hold every piece between the wildcards, and the
// pattern as a whole is then matched here, since the stores agree on `instr` alone.
Cursor foundByFirstCriterion(Store& store, const QString& table, const std::vector<SearchCriterion>& criteria) {
    const auto first = std::ranges::find_if(
        criteria, [](const SearchCriterion& criterion) { return !criterion.text.trimmed().isEmpty(); });
    QStringList where{"1 = 1"};
    Values parameters;
    if (first != criteria.end() && first->isCode) {
        where << first->field + " = ?";
        parameters.push_back(big5::trimmedRight(first->text));
    } else if (first != criteria.end()) {
        for (const QString& piece : first->text.trimmed().split(wildcards, Qt::SkipEmptyParts)) {
            where << "instr(" + first->field + ", ?) > 0";
            parameters.push_back(piece);
        }
    }
    Cursor found =
        store.select("SELECT * FROM " + table + " WHERE " + where.join(" AND ") + " ORDER BY tradeno", parameters);
    if (first != criteria.end() && !first->isCode && first->text.contains(wildcards)) {
        const QRegularExpression pattern = patternOf(first->text.trimmed());
        found.removeIf([&](const Row& row) { return !pattern.match(row.text(first->field)).hasMatch(); });
        found.goTop();
    }
    return found;
}

Cursor messagesOfCustomer(Store& store, const QString& ctmno) {
    return store.select("SELECT * FROM svevent WHERE ctmno = ? ORDER BY tradedate DESC, tradeno DESC", {ctmno});
}

Cursor messagesOfName(Store& store, const QString& name) {
    QString prefix = name.trimmed();
    prefix.replace("\\", "\\\\").replace("%", "\\%").replace("_", "\\_");
    // lower() on both sides: SQLite's LIKE ignores the case of Latin letters, a server's does not.
    return store.select("SELECT * FROM svevent WHERE lower(ctmname) LIKE lower(?) ESCAPE '\\' ORDER BY tradeno",
                        {prefix + '%'});
}

} // namespace nv
