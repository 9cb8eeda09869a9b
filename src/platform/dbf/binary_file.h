#pragma once

#include "platform/os/file_error.h"
#include "platform/os/replace_file.h"

#include <QFile>

namespace nv {

/// A file that is read and written by position. Every failure throws FileError.
class BinaryFile {
public:
    enum class Access { Read, Change, Create };

    BinaryFile(const QString& path, Access access);

    qint64 size() const { return file_.size(); }
    /// Fewer bytes than `length` where the file ends.
    QByteArray read(qint64 position, qint64 length);
    void write(qint64 position, QByteArrayView bytes);
    /// The bytes before `end`, written, stay as they are until `sync`: they go on to the disk meanwhile.
    void written(qint64 end) { behind_.written(end); }
    void sync();

private:
    QFile file_;
    os::WriteBehind behind_{file_};
};

} // namespace nv
