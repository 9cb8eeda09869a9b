#pragma once

#include "platform/store/row.h"
#include "schema/builders.h"

namespace nv {

/// What the caller of copyBack() sees and does on the way. Each is optional; one that throws ends the run.
struct CopyBackHooks {
    BuildStatus status;
    /// Before the first table with 0, and after each one.
    std::function<void(int tablesDone, int tables)> progress;
    /// May change a row of one of `adjustedTables`, which has the new structure, before it is stored: clear passwords
    /// are hashed here. The rows of the other tables are not shown to it.
    std::function<void(const QString& table, Row& row)> adjustRow;
    QStringList adjustedTables;
};

/// Throws Error unless `folder` holds a table of the office, in a database of ours or as `<table>.dbf`.
void requireOldTables(const QString& folder);

/// The office's tables, in upper case, that `folder` does not hold: a copyBack() from there leaves them empty.
QStringList tablesLackingIn(const QString& folder);

/// Whether the databases in `folder` have this version's tables, fields, tags and views to the letter, so that a
/// copyBack() from there would change nothing but the row ids. Throws Error when one cannot be read.
bool hasPresentStructure(const QString& folder);

/// Builds both databases anew and fills them from the tables in `sourceFolder`, which may be the data folder itself.
/// Rows keep their order and go by field name: a new field starts empty, a removed one is dropped, and a table that
/// the source lacks stays empty. Where the source has a database of ours, DBF files of its tables are not read.
/// A source without tables is refused, and any failure throws Error and leaves the old data, as with the builders.
/// The databases replaced go into `kept` where it is given, as StagedDatabases::commit() keeps them.
void copyBack(const QString& dataFolder, const QString& sourceFolder, const CopyBackHooks& hooks = {},
              const QString& kept = {});

} // namespace nv
