#pragma once

// DBF tables with their memo files, in Big5: what is exchanged with other programs.
//
// Rows marked as deleted are not seen, and a row's id is its record number. A date with a time of day is the text
// "2005-02-22 13:05:00", of which Row::date() gives the day. Fields of pictures and other bytes are passed over. No
// file is trusted: one that is cut short or garbled throws FileError, as does every other failure.

#include "platform/os/file_error.h"
#include "platform/store/cursor.h"

namespace nv {

namespace os {
class Replacement;
}
class DbfFile;

/// Reads a table row by row. It takes no lock and never writes.
class DbfReader {
public:
    explicit DbfReader(const QString& path);
    ~DbfReader();

    const Columns& columns() const;
    /// Deleted rows included.
    qint64 recordCount() const;
    std::optional<Row> next();

private:
    std::unique_ptr<DbfFile> file_;
    qint64 lastRead_ = 0;
};

Cursor readDbf(const QString& path);

/// Writes a new table, and its memo file when it has memos, in the place of any of that name: wholly or not at all.
/// A character that Big5 lacks is a failure, whose message names it, its row and its field.
void writeDbf(const QString& path, const RowList& rows);
/// The same as one of several files that take their places together.
void writeDbf(os::Replacement& replacement, const QString& path, const RowList& rows);

/// A table that another program has in use, changed in place; its structure is whatever its header says. This object
/// holds the write lock, for which it waits some seconds, so keep it only for the change.
class DbfTable {
public:
    explicit DbfTable(const QString& path);
    ~DbfTable();

    const Columns& columns() const;
    Cursor read();
    /// Adds a row with the values of the fields that `row` and the table share by name.
    void append(const Row& row);
    /// Writes the changed fields of a row that read() gave.
    void rewrite(const Row& row);
    /// Marks a row that read() gave as deleted.
    void remove(const Row& row);

private:
    struct Locked;
    std::unique_ptr<Locked> locked_;
};

} // namespace nv
