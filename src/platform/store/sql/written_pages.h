#pragma once

#include "platform/os/file_lock.h"

#include <QFile>

#include <memory>
#include <optional>
#include <vector>

namespace nv::sql {

/// The bytes of a database file that its writers wrote while a copy of it was being made.
///
/// A rollback journal lets no commit in while a reader holds its lock, so a copy of a large file cannot be made in
/// one read without holding up every clerk. The copy is made in short reads instead, and meanwhile every connection
/// that writes to the file notes here which of its bytes it wrote, before it writes them: a page that was copied and
/// then written is copied again, and the copy is one moment when every page is the one of the same read. The copy's
/// station holds a lock on the list for as long as it copies; a list that nobody holds (the copy's station died) is
/// not written to. Each of a few stations that copy the same file at once has a list of its own, and a writer notes
/// in every list that is held.
class WrittenPages {
public:
    /// One write to the file. Where it covers the file's change counter, which every commit raises by one, that too.
    struct Write {
        qint64 offset = 0;
        qint64 length = 0;
        std::optional<quint32> changeCounter;
    };

    /// The first list of `database`, beside it.
    static QString pathOf(const QString& database);

    /// Begins a list for a copy of `database`, empty; none when every list is held by another station's copy, or
    /// where no list can be written.
    static std::unique_ptr<WrittenPages> begin(const QString& database);
    /// Ends the list and removes it.
    ~WrittenPages();
    WrittenPages(const WrittenPages&) = delete;
    WrittenPages& operator=(const WrittenPages&) = delete;

    /// The writes noted since the last call.
    std::vector<Write> writesSince();

    /// For a writer of `database`: the lists to note its writes in, one for each copy being made. Throws FileError.
    static std::vector<std::unique_ptr<QFile>> openToNote(const QString& database);
    /// Notes a write of `length` bytes at `offset`, whose content is `data`. Throws FileError.
    static void note(QFile& list, qint64 offset, const void* data, qint64 length);

private:
    WrittenPages(const QString& path, os::FileLock lock);

    /// The list of `database` that the copy in `slot` keeps, from 0 on.
    static QString pathOf(const QString& database, int slot);

    QString path_;
    os::FileLock lock_;
    QFile list_;
};

} // namespace nv::sql
