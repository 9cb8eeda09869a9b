/*
 * Builds the SQL for tables, their indexes, insertions and queries out of catalogue definitions;
 * it makes strings and runs nothing. The declared types that creation() writes carry each field's
 * own type, which declaredField() reads back from a result column. Every table gets a `rid` key,
 * which insertion() leaves to SQLite, selection() puts first in its rows and ordering() uses to
 * break ties. selectList() and orderList() make the column and order terms in the form that those
 * two take.
 */
#include "platform/store/sql/text.h"

#include "platform/values/error.h"

#include <QRegularExpression>

namespace nv::sql {
namespace {

// Nineteen digits can pass the greatest 64-bit integer, 9223372036854775807.
constexpr int integerDigits = 18; // What 64 bits always hold.

/// The declared type is the affinity that the values need, then the field's own type, which a query gives back.
/// Numbers with decimals are text, since SQLite would make floating point of them.
QString columnDefinition(const Field& field) {
    // SQLite finds the affinity by looking for INT or TEXT within the type's name, so the field's
    // notation can follow it: a number of width 8 with 2 decimals becomes TEXT_N(8,2).
    const QString start = quoted(field.name) + " %1_" + field.typeNotation() + " NOT NULL DEFAULT ";
    if (field.isText())
        return start.arg("TEXT") + "'' COLLATE BIG5";
    if (field.type == FieldType::Date)
        return start.arg("TEXT") + "''";
    // A width of 0 sets no bound on the digits, so it is kept as text like a width above 18. The
    // DECIMAL collation makes such texts compare as numbers, where plain text would put '10'
    // before '9'.
    if (field.type == FieldType::Numeric && (field.decimals > 0 || field.width == 0 || field.width > integerDigits))
        return start.arg("TEXT") + "'0' COLLATE DECIMAL";
    return start.arg("INT") + "0";
}

QString indexName(const TableDefinition& table, const Tag& tag) {
    // Index names share one namespace in an SQLite database, so the table's name keeps equal tags
    // of two tables apart.
    return quoted(table.name + '_' + tag.name);
}

QString indexCreation(const TableDefinition& table, const Tag& tag) {
    QStringList fields;
    for (const QString& field : tag.fields)
        fields << quoted(table.columns->field(field).name);
    return QString("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(tag.unique ? "UNIQUE " : "", indexName(table, tag), quoted(table.name), fields.join(", "));
}

/// The table's own fields are qualified; anything else belongs to the join and stands as it was written.
QString termList(const QStringList& terms, const TableDefinition& table) {
    QStringList list;
    for (const QString& term : terms)
        list << (table.columns->has(term) ? qualified(table.name, term) : term);
    return list.join(", ");
}

} // namespace

QString quoted(const QString& name) {
    // A quote within the name is doubled: a"b becomes "a""b". The copy is needed because replace()
    // changes the string it is called on.
    return '"' + QString(name).replace('"', "\"\"") + '"';
}

QString qualified(const QString& table, const QString& field) {
    return quoted(table) + '.' + quoted(field);
}

QByteArray parameterBytes(const QString& text) {
    // The message shows the first 40 characters at most, with a blank for each NUL.
    if (text.contains(QChar(0)))
        throw ValueError(
            QString("文字「%1」中有資料庫無法存放的字元 NUL").arg(QString(text).replace(QChar(0), ' ').left(40)));
    return text.toUtf8();
}

QString placeholders(int count) {
    return QStringList(count, "?").join(", ");
}

std::optional<Field> declaredField(const QString& name, const QString& declaredType) {
    // Matches what columnDefinition() writes, such as TEXT_C(10), TEXT_N(8,2) or INT_L. The
    // INTEGER of `rid` and the empty type of an expression do not match and give nothing.
    static const QRegularExpression ours(R"(^(?:TEXT|INT)_([CN]\([1-9]\d*(?:,\d+)?\)|[IDLM])$)");
    const auto match = ours.match(declaredType);
    if (!match.hasMatch())
        return std::nullopt;
    Field field = Field::parse("field " + match.captured(1));
    field.name = name;
    return field;
}

QStringList creation(const TableDefinition& table) {
    // AUTOINCREMENT never gives a deleted row's id again, so ids grow in the order of insertion,
    // which ordering() relies on.
    QStringList columns{"rid INTEGER PRIMARY KEY AUTOINCREMENT"};
    for (const Field& field : *table.columns)
        columns << columnDefinition(field);
    return QStringList{QString("CREATE TABLE %1 (%2)").arg(quoted(table.name), columns.join(", "))} +
           indexCreations(table);
}

QStringList indexCreations(const TableDefinition& table) {
    QStringList statements;
    // Tags first, then the extra indexes: indexNames() goes the same way, so that the two lists
    // match place by place.
    for (const auto* tags : {&table.tags, &table.extraIndexes})
        for (const Tag& tag : *tags)
            statements << indexCreation(table, tag);
    return statements;
}

QStringList indexNames(const TableDefinition& table) {
    QStringList names;
    for (const auto* tags : {&table.tags, &table.extraIndexes})
        for (const Tag& tag : *tags)
            names << indexName(table, tag);
    return names;
}

QString insertion(const TableDefinition& table) {
    // Naming the fields keeps the values in their places in a table of an older structure too.
    QStringList names;
    for (const Field& field : *table.columns)
        names << quoted(field.name);
    return QString("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(quoted(table.name), names.join(", "), placeholders(table.columns->count()));
}

QString selectList(const ViewDefinition& view, const TableDefinition& table) {
    QStringList fields = view.fields;
    // A view that names no fields shows all of the table's.
    if (fields.isEmpty())
        for (const Field& field : *table.columns)
            fields << field.name;
    return termList(fields, table);
}

QString orderList(const ViewDefinition& view, const TableDefinition& table,
                  const std::function<QString(const QString&)>& inBig5Order) {
    QStringList list;
    for (const QString& term : view.orderBy) {
        // A term that is no field of the table stands as written. A text field goes through the
        // caller's function for Big5 order; other fields sort as the column itself does.
        if (!table.columns->has(term))
            list << term;
        else if (const QString column = qualified(table.name, term); table.columns->field(term).isText())
            list << inBig5Order(column);
        else
            list << column;
    }
    return list.join(", ");
}

QString selection(const QString& table, const QString& columns, const QString& join, const QString& where) {
    // With only a table "ctm" given, this is `SELECT "ctm"."rid" FROM "ctm" `, the id alone.
    return "SELECT " + qualified(table, "rid") + (columns.isEmpty() ? QString() : ", " + columns) + " FROM " +
           quoted(table) + ' ' + join + (where.isEmpty() ? QString() : " WHERE " + where);
}

QString ordering(const QString& table, const QString& orderBy) {
    // The id comes last and is unique, so rows with equal terms come in the same order each time;
    // with no terms it is the whole order.
    return " ORDER BY " + (orderBy.isEmpty() ? QString() : orderBy + ", ") + qualified(table, "rid");
}

} // namespace nv::sql
