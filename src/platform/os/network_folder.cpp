#include "platform/os/network_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/vfs.h>
#endif

namespace nv::os {
bool isUncPath(const QString& path) {
    QString written = path;
    written.replace('/', '\\');
    if (written.startsWith(R"(\\?\)") || written.startsWith(R"(\\.\)"))
        return written.mid(4).startsWith("UNC\\", Qt::CaseInsensitive);
    // A server's name, then a share's.
    return written.startsWith(R"(\\)") && written.size() > 2 && written.at(2) != '\\' && written.indexOf('\\', 3) > 3;
}

#ifdef _WIN32

std::optional<QString> networkFileSystemOf(const QString& path, const QString&, const QStringList&) {
    // A path that is not there yet is judged by the folder in which it would be made.
    QFileInfo place(QFileInfo(path).absoluteFilePath());
    while (!place.exists() && !place.isRoot())
        place = QFileInfo(place.absolutePath());
    return windowsNetworkFileSystemOf(QDir::toNativeSeparators(place.absoluteFilePath()), systemVolumes());
}

#else

namespace {

/// The path itself, or else the nearest folder above it that exists.
QString nearestExisting(const QString& path) {
    QFileInfo place(QFileInfo(path).absoluteFilePath());
    while (!place.exists() && !place.isRoot())
        place = QFileInfo(place.absolutePath());
    return place.absoluteFilePath();
}

/// The local kinds that statfs tells by their magic numbers, for a path that the mount table does not hold.
std::optional<QString> localKindOfMagic(unsigned long magic) {
    switch (magic & 0xFFFFFFFFUL) {
    case 0xEF53UL:
        return QString("ext4");
    case 0x58465342UL:
        return QString("xfs");
    case 0x9123683EUL:
        return QString("btrfs");
    case 0xF2F52010UL:
        return QString("f2fs");
    case 0x2FC12FC1UL:
        return QString("zfs");
    case 0xCA451A4EUL:
        return QString("bcachefs");
    case 0x3153464AUL:
        return QString("jfs");
    case 0x01021994UL:
        return QString("tmpfs");
    case 0x4D44UL:
        return QString("vfat");
    case 0x2011BAB0UL:
        return QString("exfat");
    case 0x7366746EUL:
        return QString("ntfs3");
    default:
        return std::nullopt;
    }
}

/// The kinds that keep their data on a disk of this computer, so that its locks hold for every program that uses it.
/// A FUSE kind is none of them: its server may as well answer from across the network.
bool isLocalKind(const QString& kind, const QStringList& alsoLocal) {
    static const QStringList kinds{"ext2",  "ext3",     "ext4",  "xfs",      "btrfs",  "f2fs",
                                   "zfs",   "bcachefs", "jfs",   "reiserfs", "nilfs2", "tmpfs",
                                   "ramfs", "vfat",     "msdos", "exfat",    "ntfs3",  "hfsplus"};
    return kinds.contains(kind) || alsoLocal.contains(kind);
}

/// A field of the mount table, where a blank, a tab, a line end and a backslash are written in octal.
QString unescaped(const QByteArray& field) {
    QByteArray plain;
    for (qsizetype at = 0; at < field.size(); ++at) {
        bool isOctal = false;
        if (field.at(at) == '\\' && at + 3 < field.size())
            if (const int code = field.mid(at + 1, 3).toInt(&isOctal, 8); isOctal) {
                plain += static_cast<char>(code);
                at += 3;
                continue;
            }
        plain += field.at(at);
    }
    return QString::fromUtf8(plain);
}

struct Mount {
    QString point;
    QString kind;
    QString source;            ///< The device or share mounted, such as /dev/sda1 or //nas/office.
    QStringList options;       ///< The mount's own options and those of its file system.
    bool withoutLocks = false; ///< `nobrl`: byte-range locks are not sent to the server.
};

/// "36 35 98:0 /root /mount/point rw,noatime master:1 - ext4 /dev/sda1 rw,errors=continue"
std::optional<Mount> mountOf(const QByteArray& line) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    const qsizetype separator = fields.indexOf("-");
    if (fields.size() < 5 || separator < 6 || separator + 1 >= fields.size())
        return std::nullopt;
    const QStringList options = unescaped(fields.at(5) + ',' + fields.value(separator + 3)).split(',');
    return Mount{.point = unescaped(fields.at(4)),
                 .kind = QString::fromUtf8(fields.at(separator + 1)),
                 .source = unescaped(fields.value(separator + 2)),
                 .options = options,
                 .withoutLocks = options.contains("nobrl")};
}

bool lies(const QString& path, const QString& mountPoint) {
    return mountPoint == "/" || path == mountPoint || path.startsWith(mountPoint + '/');
}

/// The last of the mounts with the longest point that holds the path: a later mount covers an earlier one.
std::optional<Mount> mountHolding(const QString& path, const QList<Mount>& mounts) {
    std::optional<Mount> holding;
    for (const Mount& mount : mounts)
        if (lies(path, mount.point) && (!holding || mount.point.size() >= holding->point.size()))
            holding = mount;
    return holding;
}

QList<Mount> mountsIn(const QString& mountTable) {
    QFile table(mountTable);
    QList<Mount> mounts;
    if (!table.open(QIODevice::ReadOnly))
        return mounts;
    // The system's table tells no size, so it is read to its end rather than to a size.
    for (const QByteArray& line : table.readAll().split('\n'))
        if (const std::optional<Mount> mount = mountOf(line))
            mounts << *mount;
    return mounts;
}

/// A file system that keeps its files in a folder of another: an overlay, or an encrypted folder.
bool isStacked(const Mount& mount) {
    return mount.kind == "overlay" || mount.kind == "ecryptfs";
}

/// The folder in which a stacked file system keeps its files: an overlay's changes (or, when it takes none, its top
/// layer), or the lower folder of an encrypted one.
QString layerOf(const Mount& stacked) {
    if (stacked.kind == "ecryptfs")
        return stacked.source;
    for (const QString& option : stacked.options)
        if (option.startsWith("upperdir="))
            return option.mid(9);
    for (const QString& option : stacked.options)
        if (option.startsWith("lowerdir="))
            return option.mid(9).section(':', 0, 0);
    return {};
}

/// The kind of the mount, unless it is local. A stacked one is as local as the mount that holds its layer, and one
/// whose layer this table does not show (the root of a container, made by the host from its own disks) is taken as
/// local; `fuseblk` is local when it reads a disk of this computer.
std::optional<QString> unlocalKindOf(const Mount& mount, const QList<Mount>& mounts, const QStringList& alsoLocal,
                                     int depth = 0) {
    if (mount.withoutLocks)
        return mount.kind;
    if (isLocalKind(mount.kind, alsoLocal))
        return std::nullopt;
    if (mount.kind == "fuseblk" && mount.source.startsWith("/dev/") && !mount.source.startsWith("/dev/nbd"))
        return std::nullopt;
    if (isStacked(mount) && depth < 8) {
        const QString layer = layerOf(mount);
        const std::optional<Mount> below = layer.startsWith('/') ? mountHolding(layer, mounts) : std::nullopt;
        if (!below || below->point == mount.point)
            return std::nullopt;
        return unlocalKindOf(*below, mounts, alsoLocal, depth + 1);
    }
    return mount.kind;
}

} // namespace

std::optional<QString> networkFileSystemOf(const QString& path, const QString& mountTable,
                                           const QStringList& alsoLocal) {
    const QString existing = nearestExisting(path);
    const QString real = QFileInfo(existing).canonicalFilePath();
    const QList<Mount> mounts = mountsIn(mountTable.isEmpty() ? "/proc/self/mountinfo" : mountTable);
    if (const std::optional<Mount> mount = mountHolding(real.isEmpty() ? existing : real, mounts))
        return unlocalKindOf(*mount, mounts, alsoLocal);
    // Without a table that holds it, the system itself says what the folder lies on, by its magic number.
    struct statfs system {};
    if (::statfs(QFile::encodeName(existing).constData(), &system) != 0)
        return QString("?");
    const auto magic = static_cast<unsigned long>(system.f_type);
    if (localKindOfMagic(magic))
        return std::nullopt;
    return QString("0x%1").arg(magic & 0xFFFFFFFFUL, 0, 16);
}

#endif

} // namespace nv::os
