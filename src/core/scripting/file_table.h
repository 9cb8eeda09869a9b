#pragma once

#include "platform/store/cursor.h"

#include <set>

namespace nv {

/// The rows of a DBF file that a site program has opened. Changes stay in memory until write().
class FileTable : public Cursor {
public:
    /// Throws FileError.
    explicit FileTable(const QString& path);

    void reread();
    /// Whether write() has anything to write.
    bool hasChanges() const;
    /// The records that write() changes in place or removes.
    std::set<RowId> changedRecords() const;
    /// Changes the file in place, touching only what was changed here. Throws FileError.
    void write();

private:
    QString path_;
};

} // namespace nv
