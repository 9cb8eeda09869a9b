/*
 * Cuts one run of fuzz bytes into choices and parts by moving a single cursor forward, and puts
 * such parts on disk for readers that take a path.
 */
#include "fuzz/fuzz_input.h"

#include <QFile>
#include <QTemporaryDir>

namespace nv::fuzz {

int Input::choose(int count) {
    if (at_ >= bytes_.size())
        return 0;
    return static_cast<unsigned char>(bytes_[at_++]) % count;
}

QByteArray Input::part() {
    if (bytes_.size() - at_ < 2)
        return rest();
    // Low byte first: the bytes 03 01 mean 259. mid() gives fewer when less is left, so the cursor
    // moves by the piece's real size.
    const int length = static_cast<unsigned char>(bytes_[at_]) | static_cast<unsigned char>(bytes_[at_ + 1]) << 8;
    at_ += 2;
    const QByteArray piece = bytes_.mid(at_, length);
    at_ += piece.size();
    return piece;
}

QString writeScratch(const QString& name, const QByteArray& bytes) {
    // Static, so the folder outlives the call and each try overwrites the files of the one before.
    static QTemporaryDir folder;
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write the scratch file %s", qPrintable(path));
    return path;
}

} // namespace nv::fuzz
