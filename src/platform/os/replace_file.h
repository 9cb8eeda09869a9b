#pragma once

#include "platform/os/file_error.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <vector>

class QFile;

namespace nv::os {

/// The failure to write the file `path`, for `reason`. Where the disk that holds it has no room left, it says so,
/// whatever the system or a library called the failure.
FileError writeFailure(const QString& path, const QString& reason);

/// The whole content of a file. Throws FileError.
QByteArray readFile(const QString& path);
/// Opens `file`, named but not open, to be read, as readFile() does. Throws FileError.
void openToRead(QFile& file);
/// Gives the file `path` this content, wholly or not at all, making its folder when that is absent. Throws FileError.
void replaceFile(const QString& path, QByteArrayView content);
/// Hands out the writer of a piece of such content.
using PieceWriter = std::function<void(QByteArrayView piece)>;
/// The same for content that `produce` makes a piece at a time and gives to its writer, so that a long file is never
/// held whole.
void replaceFile(const QString& path, const std::function<void(const PieceWriter& write)>& produce);
/// Returns once what was written to the open `file` is on the disk. Throws FileError.
void syncToDisk(QFile& file);

/// Puts a long file on the disk while it is still being written, so that its `syncToDisk` at the end waits for the
/// last few tens of megabytes and not for the whole file: every `lag` bytes, a thread of its own has the system put
/// what is written so far on the disk while the writer goes on. Only a help: its failures are left to `syncToDisk`
/// to find, and only `syncToDisk` promises that the bytes are there. The file stays open while it lives.
class WriteBehind {
public:
    /// Each flush costs tens of milliseconds whatever its size, and the writer's writes can wait while one runs:
    /// flushes made by the writer itself every 8 MB took five times as long as a single one at the end.
    static constexpr qint64 defaultLag = 64 * 1024 * 1024;

    explicit WriteBehind(QFile& file, qint64 lag = defaultLag);
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;
    /// The bytes of the file before `end` are written.
    void written(qint64 end);

private:
    struct Flusher;
    QFile& file_;
    const qint64 lag_;
    qint64 flushed_ = 0; ///< Bytes before it have been handed to the flusher.
    std::unique_ptr<Flusher> flusher_;
};

/// Gives the file `from` the name `to` on the same disk, in one step that replaces `to` when it is there. It never
/// copies: to another disk it fails. Throws FileError.
void renameFile(const QString& from, const QString& to);

/// Gives the content of the file `from` the name `to` as well, a path not yet there, whole or not at all and on the
/// disk when it returns: where the disk allows it, as a second name of the same file, which costs nothing, and else
/// as a copy. Only for a file that is not written again but replaced by a rename, since a change made under either
/// name could then be a change under both. The folder of `to` is made when it is absent. Throws FileError.
void keepCopy(const QString& from, const QString& to);

/// Runs `make`, which writes into `folder` and makes it where it is absent. Where `make` fails, a folder that it made
/// and left empty goes again, since it would stand for something made.
void intoFolder(const QString& folder, const std::function<void()>& make);

/// Replaces files or folders by new ones that are first written aside. Without commit() nothing changes and what was
/// written aside is removed.
///
///     Replacement replacement;
///     writeTable(replacement.aside("out/ctm.dbf"));
///     replacement.commit();
class Replacement {
public:
    Replacement() = default;
    ~Replacement();
    Replacement(const Replacement&) = delete;
    Replacement& operator=(const Replacement&) = delete;

    /// An unused path beside `target`, with the same extension, at which the caller makes the new file or folder.
    /// The folder that holds both is made when it is absent.
    QString aside(const QString& target);
    /// `target`, when it exists, goes away with the commit.
    void remove(const QString& target);
    /// Puts everything on the disk, then in its place. When one cannot be swapped in, the earlier ones are put back
    /// and FileError is thrown. A replaced file keeps its permissions.
    void commit();

private:
    struct Entry {
        QString target;
        QString fresh; ///< Empty for a removal.
    };
    std::vector<Entry> entries_;
};

} // namespace nv::os
