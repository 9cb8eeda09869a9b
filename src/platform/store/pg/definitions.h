#pragma once

// The SQL that makes an office's databases on a server.

#include "platform/store/catalogue.h"

#include <QSet>

namespace nv::pg {

/// The schema that holds the functions that both stores provide: big5key, cut, instr, undashed_instr, glob, ifnull.
constexpr char functionSchema[] = "norvane";

/// The schema of one of the catalogue's databases.
QString schemaOf(const DatabaseDefinition& database);

/// A field as a column of a table. Texts compare by code point where SQL compares them itself, whatever the
/// database's own collation. A character field is `character`, which compares without trailing blanks; its width
/// counts characters, of which a Big5 width holds no more.
QString columnDefinition(const Field& field);
/// The statements that make the function schema, each of which may run again.
QStringList functionCreation();
/// A condition of SQL: whether the function schema is as functionCreation() makes it now. A server made by an earlier
/// version is brought up to date when a station connects.
QString functionsAreCurrent();
/// What marks the function schema as functionCreation() makes it now.
QString functionsVersion();
/// A query of one value that changes exactly when the functions that make the Big5 key of a text change.
QString keyDefinition();
/// A statement that builds again every index on keys of texts, in every schema: after a change of the key function.
QString keyedIndexRebuilding();
/// The statements that make the table, its indexes, and each tag's index in Big5 order, in `schema`.
QStringList tableCreation(const QString& schema, const TableDefinition& table);
/// The statement that makes the table alone, with the key on its row ids.
QString bareTableCreation(const QString& schema, const TableDefinition& table);

/// An index that the server keeps of a table, beside the key on its row ids.
struct ServerIndex {
    QString name;
    QString creation;
};
/// The indexes of the table in `schema`: for each tag and each other index of the table one in the server's own
/// order, unless a longer one begins with its fields, and for each tag with a text one in Big5 order.
std::vector<ServerIndex> indexesOf(const QString& schema, const TableDefinition& table);
/// Every name that an index of one of the table's tags or other indexes may have, made or not.
QSet<QString> namesOfTagIndexes(const TableDefinition& table);
/// What marks the schema of the database as holding the indexes that indexesOf() makes now.
QString indexDesignOf(const QString& schema, const DatabaseDefinition& database);

} // namespace nv::pg
