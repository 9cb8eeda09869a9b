#include "platform/dbf/memo_file.h"

#include "platform/os/paths.h"

#include <QFileInfo>
#include <QtEndian>

#include <utility>

namespace nv {
namespace {

constexpr int headerLength = 512;
constexpr int ourBlockSize = 64;
constexpr int prefixLength = 8; // Before each memo: its kind and its length.
constexpr quint32 textKind = 1;
constexpr int olderBlockSize = 512;
constexpr int olderBlockSizeAt = 20;
constexpr quint32 olderPrefix = 0xFFFF0800;
constexpr char olderEndMark = 0x1A;

qint64 blocksFor(qint64 bytes, qint64 blockSize) {
    return (bytes + blockSize - 1) / blockSize;
}

} // namespace

QString MemoFile::pathBeside(const QString& table, const QString& extension) {
    const QFileInfo info(table);
    return os::realPath("./" + info.completeBaseName() + '.' + extension, info.absolutePath());
}

MemoFile::MemoFile(const QString& path, BinaryFile::Access access)
    : file_(path, access), isOlderFormat_(path.endsWith(".dbt", Qt::CaseInsensitive)) {
    if (access == BinaryFile::Access::Create) {
        QByteArray fresh(headerLength, '\0');
        qToBigEndian<quint16>(ourBlockSize, fresh.data() + blockSizeAt);
        file_.write(0, fresh);
    }
    const QByteArray header = file_.read(0, olderBlockSizeAt + 2);
    if (header.size() < olderBlockSizeAt + 2)
        throw ValueError("備註檔不完整");
    blockSize_ = isOlderFormat_ ? qFromLittleEndian<quint16>(header.data() + olderBlockSizeAt)
                                : qFromBigEndian<quint16>(header.data() + blockSizeAt);
    if (blockSize_ == 0)
        blockSize_ = isOlderFormat_ ? olderBlockSize : 1;
    size_ = file_.size();
    // The file's size is trusted over its header, which may name a block that is in use.
    nextBlock_ = blocksFor(std::max<qint64>(size_, headerLength), blockSize_);
}

QByteArray MemoFile::read(quint32 block) {
    const qint64 position = block * blockSize_;
    const QByteArray prefix = file_.read(position, prefixLength);
    const bool hasPrefix = prefix.size() == prefixLength;
    if (isOlderFormat_ && !(hasPrefix && qFromBigEndian<quint32>(prefix.data()) == olderPrefix))
        return readUpToEndMark(position);
    if (!hasPrefix || position < headerLength)
        throw ValueError("備註不在備註檔內");
    const qint64 length = isOlderFormat_ ? qint64{qFromLittleEndian<quint32>(prefix.data() + 4)} - prefixLength
                                         : qFromBigEndian<quint32>(prefix.data() + 4);
    const qint64 end = position + prefixLength + length;
    if (end > size_)
        size_ = file_.size(); // Its owner may have added to it meanwhile.
    if (length < 0 || end > size_)
        throw ValueError("備註檔不完整");
    return file_.read(position + prefixLength, length);
}

QByteArray MemoFile::readUpToEndMark(qint64 position) {
    QByteArray text;
    while (true) {
        const QByteArray block = file_.read(position + text.size(), olderBlockSize);
        if (block.isEmpty())
            throw ValueError("備註檔不完整");
        if (const qsizetype end = block.indexOf(olderEndMark); end >= 0)
            return text + block.first(end);
        text += block;
    }
}

quint32 MemoFile::add(QByteArrayView text) {
    if (isOlderFormat_)
        throw ValueError("無法寫入 DBT 格式的備註檔");
    QByteArray bytes(prefixLength, '\0');
    qToBigEndian<quint32>(textKind, bytes.data());
    qToBigEndian<quint32>(text.size(), bytes.data() + 4);
    const qint64 blocks = blocksFor(bytes.append(text).size(), blockSize_);
    file_.write(nextBlock_ * blockSize_, bytes.leftJustified(blocks * blockSize_, '\0'));
    return static_cast<quint32>(std::exchange(nextBlock_, nextBlock_ + blocks));
}

void MemoFile::finish() {
    if (isOlderFormat_)
        return;
    const quint32_be next(static_cast<quint32>(nextBlock_));
    file_.write(nextBlockAt, QByteArrayView(reinterpret_cast<const char*>(&next), sizeof next));
    file_.sync();
}

} // namespace nv
