#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace nv::os {

/// The kind of network file system on which `path` lies, such as "cifs", "nfs4" or "遠端磁碟"; nothing on a disk of
/// this computer. A path that does not exist yet is judged by the folder in which it would be made. Database files
/// there lose their locks: tried over SMB, one station's refused lock froze every other, or rows went missing.
///
/// On Linux it asks statfs and the mount table, `mountTable` in the form of /proc/self/mountinfo, or the system's
/// own when that is empty. On Windows a UNC path or a drive that is mapped to a share is a network one, and so is a
/// folder that leads to one (windowsNetworkFileSystemOf).
std::optional<QString> networkFileSystemOf(const QString& path, const QString& mountTable = {});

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
