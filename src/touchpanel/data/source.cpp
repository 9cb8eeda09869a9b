/*
 * Builds the SQL for the ordering tables once for all sources; derived classes supply the table's
 * name, the stored order and the running of statements. A table is first looked up by its local
 * name and fields in its columns, while values travel as parameters and not as part of the text.
 * Rows that are read get the table's own columns and are then sorted in memory.
 */
#include "touchpanel/data/source.h"

namespace nv::touch {

namespace {

/// `pattern` filled with each field's name, which must be one of the table's.
QStringList terms(const OrderingTable& table, const FieldValues& values, const QString& pattern) {
    QStringList terms;
    for (const FieldValue& each : values)
        terms << pattern.arg(table.columns->field(each.field).name);
    return terms;
}

// With no conditions there is no WHERE at all: a read then gives the whole table, and update or
// remove touches every row of it.
QString whereClause(const OrderingTable& table, const FieldValues& where) {
    return where.empty() ? QString() : " WHERE " + terms(table, where, "%1 = ?").join(" AND ");
}

/// The changes as their fields store them, then the values of the selection.
Values parametersOf(const OrderingTable& table, const FieldValues& changes, const FieldValues& where) {
    // The order has to match the question marks, and SET stands before WHERE. Only the written
    // values are fitted to their fields; those of the selection are passed as given.
    Values parameters;
    for (const FieldValue& each : changes)
        parameters.push_back(table.columns->field(each.field).fitted(each.value));
    for (const FieldValue& each : where)
        parameters.push_back(each.value);
    return parameters;
}

Cursor conformed(const OrderingTable& table, const Cursor& fetched) {
    Cursor rows(table.columns);
    for (const Row& row : fetched)
        rows.append(row);
    rows.goTop();
    return rows;
}

} // namespace

Cursor Source::rows(const QString& name, const FieldValues& where, const QStringList& orderBy) {
    const OrderingTable& table = orderingTable(name);
    QString sql = "SELECT * FROM " + nameOf(table) + whereClause(table, where);
    if (const QStringList order = storedOrder(); !order.isEmpty())
        sql += " ORDER BY " + order.join(", ");
    Cursor found = conformed(table, select(table, sql, parametersOf(table, {}, where)));
    // Sorted here, so that both branches give one order whatever the server's collation.
    if (!orderBy.isEmpty())
        found.sortBy(orderBy);
    return found;
}

std::optional<Row> Source::first(const QString& table, const FieldValues& where) {
    // Without `orderBy` the first match is the first in stored order, where the source has one.
    // All matches are fetched to get it.
    const Cursor found = rows(table, where);
    return found.isEmpty() ? std::nullopt : std::optional(found.at(0));
}

Row Source::firstOrEmpty(const QString& table, const FieldValues& where) {
    return first(table, where).value_or(Row(orderingTable(table).columns));
}

void Source::insert(const QString& name, const FieldValues& values) {
    const OrderingTable& table = orderingTable(name);
    // One mark for each value: three values give "?, ?, ?".
    const QString marks = QStringList(static_cast<qsizetype>(values.size()), "?").join(", ");
    execute(table,
            QString("INSERT INTO %1 (%2) VALUES (%3)").arg(nameOf(table), terms(table, values, "%1").join(", "), marks),
            parametersOf(table, values, {}));
}

void Source::update(const QString& name, const FieldValues& where, const FieldValues& changes) {
    const OrderingTable& table = orderingTable(name);
    execute(table,
            "UPDATE " + nameOf(table) + " SET " + terms(table, changes, "%1 = ?").join(", ") +
                whereClause(table, where),
            parametersOf(table, changes, where));
}

void Source::remove(const QString& name, const FieldValues& where) {
    const OrderingTable& table = orderingTable(name);
    execute(table, "DELETE FROM " + nameOf(table) + whereClause(table, where), parametersOf(table, {}, where));
}

void Source::exclusively(const QString& name, const FieldValues& where, const std::function<void()>& work) {
    const OrderingTable& table = orderingTable(name);
    // A write that changes nothing is the one way to lock rows that every server understands.
    const QString lock = QString("UPDATE %1 SET %2 = %2").arg(nameOf(table), table.key.first());
    // The lock's only marks are those of the WHERE clause, as the key field is set to itself;
    // hence no changes among the parameters.
    transact(lock + whereClause(table, where), parametersOf(table, {}, where), work);
}

Source& Sources::onServer() const {
    if (!server)
        throw ServerFailure();
    return *server;
}

} // namespace nv::touch
