#include "platform/dbf/binary_file.h"

#include "platform/os/replace_file.h"

namespace nv {

BinaryFile::BinaryFile(const QString& path, Access access) : file_(path) {
    using enum QIODevice::OpenModeFlag;
    const QIODevice::OpenMode mode = access == Access::Read     ? ReadOnly
                                     : access == Access::Change ? ReadWrite | ExistingOnly | Unbuffered
                                                                : ReadWrite | NewOnly;
    if (!file_.open(mode))
        throw FileError("無法開啟檔案", path, file_.errorString());
}

QByteArray BinaryFile::read(qint64 position, qint64 length) {
    QByteArray bytes(length, Qt::Uninitialized);
    const qint64 count = file_.pos() == position || file_.seek(position) ? file_.read(bytes.data(), length) : -1;
    if (count < 0)
        throw FileError("無法讀取檔案", file_.fileName(), file_.errorString());
    bytes.resize(count);
    return bytes;
}

void BinaryFile::write(qint64 position, QByteArrayView bytes) {
    if ((file_.pos() != position && !file_.seek(position)) || file_.write(bytes.data(), bytes.size()) != bytes.size())
        throw FileError("無法寫入檔案", file_.fileName(), file_.errorString());
}

void BinaryFile::sync() {
    os::syncToDisk(file_);
}

} // namespace nv
