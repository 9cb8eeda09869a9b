#pragma once

#include "platform/store/cursor.h"

namespace nv {

/// The rows of a DBF file that a site program has opened. Changes stay in memory until write().
class FileTable : public Cursor {
public:
    /// Throws FileError.
    explicit FileTable(const QString& path);

    void reread();
    /// Changes the file in place, touching only what was changed here. Throws FileError.
    void write();

private:
    QString path_;
};

} // namespace nv
