#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace nv::os {

/// The kind of file system on which `path` lies, such as "cifs", "fuse.sshfs" or "遠端磁碟", unless it is one known
/// to keep its data on a disk of this computer: then nothing. A path that does not exist yet is judged by the folder in
/// which it would be made. Database files anywhere else lose their locks: tried over SMB, one station's refused lock
/// froze every other, or rows went missing.
///
/// On Linux it asks the mount table, `mountTable` in the form of /proc/self/mountinfo or the system's own when that is
/// empty, and statfs for a path that no table holds. Only the kinds of local disks pass (`alsoLocal` names more, such
/// as an unusual local file system of this machine); every FUSE kind but `fuseblk` of a disk is refused, since its
/// server may answer from across the network. On Windows a UNC path or a drive that is mapped to a share is refused,
/// and so is a folder that leads to one (windowsNetworkFileSystemOf).
std::optional<QString> networkFileSystemOf(const QString& path, const QString& mountTable = {},
                                           const QStringList& alsoLocal = {});

/// What the Windows rule asks of the system about where a path leads.
struct WindowsVolumes {
    /// The path that an existing `path` leads to once every junction, symbolic link and `subst` drive on the way has
    /// been followed, as `\\?\C:\…` or `\\?\UNC\server\share\…`; nothing when the system cannot tell.
    std::function<std::optional<QString>(const QString& path)> finalPath;
    /// Whether a drive's root, such as "Z:\", is mapped to a share.
    std::function<bool(const QString& root)> isRemoteDrive;
};

/// The Windows rule, over what `volumes` tell of the existing, absolute `path` written with backslashes: a UNC path,
/// a mapped drive, or a path that leads to either through a junction, a symbolic link or a `subst` drive is a share.
std::optional<QString> windowsNetworkFileSystemOf(const QString& path, const WindowsVolumes& volumes);

/// The system's own answers, on Windows.
WindowsVolumes systemVolumes();

/// Whether a path names a share on a server: `\\server\share\…`, also written with slashes or as `\\?\UNC\…`.
bool isUncPath(const QString& path);

} // namespace nv::os
