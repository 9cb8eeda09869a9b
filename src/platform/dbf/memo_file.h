#pragma once

#include "platform/dbf/binary_file.h"

namespace nv {

/// The file beside a table that holds its memos, in blocks: `.fpt`, or the older `.dbt`, which is only read.
/// What is wrong with its content throws ValueError.
class MemoFile {
public:
    static constexpr int nextBlockAt = 0;
    static constexpr int blockSizeAt = 6;

    /// The path of the memo file of `table` with this extension, in whatever case it has on disk.
    static QString pathBeside(const QString& table, const QString& extension = "fpt");

    MemoFile(const QString& path, BinaryFile::Access access);

    QByteArray read(quint32 block);
    /// Stores a memo after all the others and answers its block. The old blocks stay as they are, so that a record
    /// which is not rewritten in the end still has its text.
    quint32 add(QByteArrayView text);
    /// Puts the added memos on the disk. A record may point to them only after this.
    void finish();

private:
    QByteArray readUpToEndMark(qint64 position);

    BinaryFile file_;
    bool isOlderFormat_;
    qint64 size_ = 0;
    qint64 blockSize_ = 0;
    qint64 nextBlock_ = 0;
};

} // namespace nv
