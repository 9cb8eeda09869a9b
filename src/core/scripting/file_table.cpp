/*
 * Loads a DBF file into a cursor's rows and later brings the file up to date with them. Removed
 * rows wait in removed_ until write() takes them out of the file, before it rewrites or appends
 * the pending rows.
 */
#include "core/scripting/file_table.h"

#include "platform/dbf/dbf.h"

namespace nv {

FileTable::FileTable(const QString& path) : Cursor(readDbf(path)), path_(path) {}

void FileTable::reread() {
    Cursor fresh = readDbf(path_);
    rows_.assign(fresh.begin(), fresh.end());
    removed_.clear();
    // The old position may lie beyond a shorter file: from 9, with 5 rows now, the cursor goes to
    // 5.
    go(std::min(position(), count()));
}

namespace {

bool isPending(const Row& row) {
    return !row.isStored() || row.isChanged();
}

} // namespace

bool FileTable::hasChanges() const {
    return !removed_.empty() || std::ranges::any_of(rows_, isPending);
}

std::set<RowId> FileTable::changedRecords() const {
    std::set<RowId> records;
    for (const Row& row : removed_)
        if (row.isStored())
            records.insert(row.id());
    for (const Row& row : rows_)
        if (row.isStored() && row.isChanged())
            records.insert(row.id());
    return records;
}

void FileTable::write() {
    if (!hasChanges())
        return;
    DbfTable table(path_);
    for (const Row& row : removed_)
        table.remove(row);
    removed_.clear();
    // Each row is marked as it is written, so that none is appended twice after a failure further on.
    for (Row& row : rows_) {
        if (!isPending(row))
            continue;
        row.isStored() ? table.rewrite(row) : table.append(row);
        // An appended record is the file's last, so the new record count becomes its id.
        row.markStored(row.isStored() ? row.id() : DbfReader(path_).recordCount());
    }
}

} // namespace nv
