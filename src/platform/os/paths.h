#pragma once

// Settings, users and site programs write paths with drive letters, backslashes and in any case.

#include <QByteArray>
#include <QString>

#include <compare>
#include <optional>

namespace nv::os {

/// The real path of a file or folder named as `written`, which need not exist yet. Each name on the way that exists in
/// another case is taken as it is on disk; the others stay as written.
///
/// A relative path starts at `workingFolder`. On a system without drive letters, "D:\bak" is `drives/d/bak` in the
/// working folder, "\msg" lies on drive C, and "\\server\share" is `drives/net/server/share`: an administrator makes
/// those folders links to wherever the drive is mounted.
QString realPath(const QString& written, const QString& workingFolder);

/// The same for something that has to exist; nothing when it does not.
std::optional<QString> existingPath(const QString& written, const QString& workingFolder);

/// A data file that comes with the program, for a library that opens it by its path. On Windows it lies in `folder`
/// beside the program; elsewhere the bare name is given, which the library looks up where the system installed it.
QString shippedDataFile(const QString& folder, const QString& name);

/// A path as the bytes that a C library opens files by: in the system's encoding on Linux, in UTF-8 on Windows,
/// where the libraries we use turn it into the wide form that reaches every name (SQLite does so itself; the Windows
/// build of libxlsxwriter and FreeXL is made to).
QByteArray pathForCLibrary(const QString& path);

/// A path as the clerk reads it: with the system's own separators, "C:\\Users\\…\\客戶清單.pdf" on Windows, which
/// is how every other program there writes one.
QString shownPath(const QString& path);

/// One spelling of the place that the real path `path` names, to compare places by: links followed as far as the
/// path exists, "." and ".." resolved, and in lower case, since the program finds every name case-blind.
QString placeOf(const QString& path);

/// Whether the real paths `one` and `other` name the same place, or one lies within the other.
bool overlaps(const QString& one, const QString& other);

/// What the system knows a file or folder by, whatever name reaches it: a hard link, a second mount of its folder or,
/// on Windows, a short (8.3) name all lead to the same identity.
struct FileIdentity {
    quint64 volume = 0; ///< The device, or on Windows the volume's serial number.
    quint64 file = 0;   ///< The file number on it, or on Windows the file index.
    friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

/// The identity of what `path` names, links followed; nothing when it does not exist or cannot be looked at.
std::optional<FileIdentity> identityOf(const QString& path);

/// Whether the real paths `one` and `other` name the same file or folder: by identity where the system knows both, so
/// that a second mount, a mapped drive beside the share's own name or a short name is the same place; else by place.
/// An empty path names nothing.
bool isSamePlace(const QString& one, const QString& other);

/// Whether `name` names a file within a folder and cannot lead out of it: no separator, drive or "..".
bool isPlainFileName(const QString& name);

} // namespace nv::os
