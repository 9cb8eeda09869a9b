#pragma once

// The SQL that is made from catalogue data.

#include "platform/store/catalogue.h"

#include <functional>
#include <optional>

namespace nv::sql {

/// A name as SQL takes it, also when it is a keyword.
QString quoted(const QString& name);
/// `"ctm"."ctmno"`
QString qualified(const QString& table, const QString& field);
/// "?, ?, ?"
QString placeholders(int count);
/// The text of a parameter as UTF-8. A NUL in it throws ValueError on both stores alike: the files would keep it and
/// the server end the text there.
QByteArray parameterBytes(const QString& text);

/// The field that a column's declared type stands for; nothing for a type that is not one of ours.
std::optional<Field> declaredField(const QString& name, const QString& declaredType);

/// The statements that make the table and its indexes.
QStringList creation(const TableDefinition& table);
/// The statements that make the table's indexes alone, and those indexes' names, in the same order.
QStringList indexCreations(const TableDefinition& table);
QStringList indexNames(const TableDefinition& table);
/// Takes one parameter for each field, in order.
QString insertion(const TableDefinition& table);

/// The fields of a view of `table`, without the row id.
QString selectList(const ViewDefinition& view, const TableDefinition& table);
/// `inBig5Order` makes a text field's term one that sorts in Big5 order: Store::inBig5Order.
QString orderList(const ViewDefinition& view, const TableDefinition& table,
                  const std::function<QString(const QString&)>& inBig5Order);
/// A query for rows of `table`, each with its id. `columns`, `join` and `where` may be empty.
QString selection(const QString& table, const QString& columns, const QString& join, const QString& where);
/// The ORDER BY clause in which stored order breaks the ties of `orderBy`, which may be empty.
QString ordering(const QString& table, const QString& orderBy);

} // namespace nv::sql
