#pragma once

#include <QString>

#include <optional>

namespace nv::os {

/// The kind of network file system on which `path` lies, such as "cifs", "nfs4" or "遠端磁碟"; nothing on a disk of
/// this computer. A path that does not exist yet is judged by the folder in which it would be made. Database files
/// there lose their locks: tried over SMB, one station's refused lock froze every other, or rows went missing.
///
/// On Linux it asks statfs and the mount table, `mountTable` in the form of /proc/self/mountinfo, or the system's
/// own when that is empty. On Windows a UNC path or a drive that is mapped to a share is a network one.
std::optional<QString> networkFileSystemOf(const QString& path, const QString& mountTable = {});

/// Whether a path names a share on a server: `\\server\share\…`, also written with slashes or as `\\?\UNC\…`.
bool isUncPath(const QString& path);

} // namespace nv::os
