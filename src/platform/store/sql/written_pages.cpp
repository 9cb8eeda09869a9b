#include "platform/store/sql/written_pages.h"

#include "platform/os/replace_file.h"

#include <QtEndian>

#include <cstring>

namespace nv::sql {
namespace {

/// The copying station's lock lies beyond anything written, so that it keeps no writer from the list.
constexpr os::ByteRange copying{qint64(1) << 40, 1};

/// How many stations may copy a file at once each with a list of its own: a writer looks for each list at every
/// commit. A copy begun beyond them has none.
constexpr int lists = 4;

/// Where a database file keeps its change counter, big-endian.
constexpr qint64 changeCounterAt = 24;

/// A write as it is noted: its offset, its length, and the change counter that it wrote, if any, each 8 bytes.
constexpr qint64 noteSize = 24;
constexpr quint64 noCounter = ~quint64(0);

} // namespace

QString WrittenPages::pathOf(const QString& database) {
    return pathOf(database, 0);
}

QString WrittenPages::pathOf(const QString& database, int slot) {
    return database + "-written" + (slot == 0 ? QString() : QString::number(slot + 1));
}

WrittenPages::WrittenPages(const QString& path, os::FileLock lock) : path_(path), lock_(std::move(lock)), list_(path) {
    if (!list_.open(QIODevice::ReadWrite | QIODevice::Truncate | QIODevice::Unbuffered))
        throw FileError("無法寫入檔案", path_, list_.errorString());
}

std::unique_ptr<WrittenPages> WrittenPages::begin(const QString& database) {
    // A folder that may only be read holds no list: its copy begins again after every commit.
    try {
        for (int slot = 0; slot < lists; ++slot) {
            const QString path = pathOf(database, slot);
            os::FileLock lock(path, copying);
            if (lock.acquire(os::LockMode::Exclusive))
                return std::unique_ptr<WrittenPages>(new WrittenPages(path, std::move(lock)));
        }
    } catch (const FileError&) {
    }
    return nullptr;
}

WrittenPages::~WrittenPages() {
    // Removed while still held, so that no writer takes a list that is no longer read for a live one.
    list_.close();
    QFile::remove(path_);
}

std::vector<WrittenPages::Write> WrittenPages::writesSince() {
    const QByteArray read = list_.read(list_.size() - list_.pos());
    // A note is written whole before the write that it notes, and under the write lock that this copy's read waits
    // for, so a read finds whole notes only.
    const qint64 whole = read.size() / noteSize * noteSize;
    list_.seek(list_.pos() - (read.size() - whole));
    std::vector<Write> writes;
    for (qint64 at = 0; at < whole; at += noteSize) {
        quint64 fields[3];
        std::memcpy(fields, read.constData() + at, sizeof fields);
        Write& write = writes.emplace_back(Write{static_cast<qint64>(fields[0]), static_cast<qint64>(fields[1])});
        if (fields[2] != noCounter)
            write.changeCounter = static_cast<quint32>(fields[2]);
    }
    return writes;
}

std::vector<std::unique_ptr<QFile>> WrittenPages::openToNote(const QString& database) {
    std::vector<std::unique_ptr<QFile>> held;
    // A copy that ends removes its list, so a later one may be held while an earlier is gone.
    for (int slot = 0; slot < lists; ++slot) {
        const QString path = pathOf(database, slot);
        if (!QFile::exists(path) || !os::FileLock(path, copying).isHeldByOthers())
            continue;
        auto& list = held.emplace_back(std::make_unique<QFile>(path));
        if (!list->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            throw FileError("無法寫入檔案", path, list->errorString());
    }
    return held;
}

void WrittenPages::note(QFile& list, qint64 offset, const void* data, qint64 length) {
    quint64 fields[3] = {static_cast<quint64>(offset), static_cast<quint64>(length), noCounter};
    if (offset <= changeCounterAt && offset + length >= changeCounterAt + 4)
        fields[2] = qFromBigEndian<quint32>(static_cast<const char*>(data) + (changeCounterAt - offset));
    if (list.write(reinterpret_cast<const char*>(fields), sizeof fields) != sizeof fields)
        throw os::writeFailure(list.fileName(), list.errorString());
}

} // namespace nv::sql
