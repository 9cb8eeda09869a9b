/*
 * Builds the text that follows "where" piece by piece, with a `?` in it for each value, and
 * gathers the values in the same order. Each condition goes through add(): exact and partial text
 * matches reach it by way of addText(), which drops blank input, while the ranges and patterns
 * call it themselves. The free functions at the end write the SQL that reads a customer's fields
 * beside the rows of another table.
 */
#include "customers/rules/where.h"

#include "platform/values/big5.h"

namespace nv {
namespace {

/// A bound of a range as the store compares it: trailing blanks never count, whatever the field or expression.
Value boundOf(const Value& bound) {
    return bound.kind() == Value::Kind::Text ? Value(big5::trimmedRight(bound.text())) : bound;
}

/// SQL's `like` ignores case, so patterns go to `glob`, whose own signs must then stand for themselves.
QString globOf(const QString& pattern) {
    QString glob = pattern.trimmed();
    // The order matters. "[" is quoted first, since the later steps put in brackets of their own,
    // and "%" and "_" come last, or the "*" and "?" that they turn into would be quoted too. So
    // "a*%[b_" becomes "a[*]*[[]b?".
    return glob.replace('[', "[[]").replace('*', "[*]").replace('?', "[?]").replace('%', '*').replace('_', '?');
}

} // namespace

Where& Where::add(const QString& sql, const Values& parameters) {
    // The brackets keep an "or" inside one condition, as anyBeginsWithPattern() writes it, from
    // mixing with the "and" that joins the conditions.
    conditions_ << '(' + sql + ')';
    // The values bind by position, so they must be appended in the order in which the conditions
    // are.
    parameters_.insert(parameters_.end(), parameters.begin(), parameters.end());
    return *this;
}

Where& Where::addText(const QString& sql, const QString& text) {
    return text.trimmed().isEmpty() ? *this : add(sql, {text.trimmed()});
}

Where& Where::between(const QString& field, const Value& from, const Value& to) {
    // Unlike within(), this sets both bounds even when one is empty: an empty `to` does not leave
    // the range open.
    return add(field + " between ? and ?", {boundOf(from), boundOf(to)});
}

Where& Where::within(const QString& field, const Value& from, const Value& until) {
    if (!from.isEmpty())
        add(field + " >= ?", {boundOf(from)});
    if (!until.isEmpty())
        add(field + " <= ?", {boundOf(until)});
    return *this;
}

Where& Where::equals(const QString& field, const QString& text) {
    return addText(field + " = ?", text);
}

Where& Where::beginsWith(const QString& field, const QString& text) {
    return addText("instr(" + field + ", ?) = 1", text);
}

Where& Where::contains(const QString& field, const QString& text) {
    return addText("instr(" + field + ", ?) > 0", text);
}

Where& Where::containsPattern(const QString& field, const QString& pattern) {
    if (!pattern.contains('%') && !pattern.contains('_'))
        return contains(field, pattern);
    // The stars at both ends let the pattern match anywhere in the field: "a_c" is sent as
    // "*a?c*".
    return add("glob(?, " + field + ")", {'*' + globOf(pattern) + '*'});
}

Where& Where::anyBeginsWithPattern(const QStringList& fields, const QString& pattern) {
    QStringList matches;
    for (const QString& field : fields)
        matches << "glob(?, " + field + ")";
    // Every field has a `?` of its own, so the one pattern is repeated: for two fields "a_" gives
    // "a?*" twice.
    return add(matches.join(" or "), Values(fields.size(), globOf(pattern) + '*'));
}

QString customerField(const QString& table, const QString& field) {
    return "coalesce((select " + field + " from ctm where ctm.ctmno = " + table +
           ".ctmno order by ctm.rid limit 1), '') as " + field;
}

QString customerJoin(const QString& table) {
    // The left join keeps a row whose customer is unknown, and joining on one `rid` keeps a row
    // from coming twice. joinedCustomerField() relies on the alias `nv_customer`.
    return "left join ctm nv_customer on nv_customer.rid = (select ctm.rid from ctm where ctm.ctmno = " + table +
           ".ctmno order by ctm.rid limit 1)";
}

QString joinedCustomerField(const QString& field) {
    return "coalesce(nv_customer." + field + ", '') as " + field;
}

} // namespace nv
