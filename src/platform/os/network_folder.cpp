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

std::optional<QString> networkFileSystemOf(const QString& path, const QString&) {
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

/// The kinds that statfs tells, by their magic numbers.
std::optional<QString> kindOfMagic(unsigned long magic) {
    switch (magic & 0xFFFFFFFFUL) {
    case 0x6969UL:
        return QString("nfs");
    case 0x517BUL:
        return QString("smbfs");
    case 0xFF534D42UL:
    case 0xFE534D42UL:
        return QString("cifs");
    case 0x564CUL:
        return QString("ncpfs");
    case 0x73757245UL:
        return QString("coda");
    case 0x5346414FUL:
    case 0x6B414653UL:
        return QString("afs");
    case 0x00C36400UL:
        return QString("ceph");
    default:
        return std::nullopt;
    }
}

bool isNetworkKind(const QString& kind) {
    static const QStringList kinds{
        "cifs",   "smb3",       "smbfs",       "nfs",       "nfs4",           "ncpfs",           "ncp",
        "afs",    "coda",       "ceph",        "glusterfs", "lustre",         "davfs",           "vboxsf",
        "vmhgfs", "fuse.sshfs", "fuse.rclone", "fuse.s3fs", "fuse.glusterfs", "fuse.vmhgfs-fuse"};
    return kinds.contains(kind);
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
    bool withoutLocks = false; ///< `nobrl`: byte-range locks are not sent to the server.
};

/// "36 35 98:0 /root /mount/point rw,noatime master:1 - ext4 /dev/sda1 rw,errors=continue"
std::optional<Mount> mountOf(const QByteArray& line) {
    const QList<QByteArray> fields = line.simplified().split(' ');
    const qsizetype separator = fields.indexOf("-");
    if (fields.size() < 5 || separator < 6 || separator + 1 >= fields.size())
        return std::nullopt;
    const QByteArray options = fields.at(5) + ',' + fields.value(separator + 3);
    return Mount{.point = unescaped(fields.at(4)),
                 .kind = QString::fromUtf8(fields.at(separator + 1)),
                 .withoutLocks = options.split(',').contains("nobrl")};
}

bool lies(const QString& path, const QString& mountPoint) {
    return mountPoint == "/" || path == mountPoint || path.startsWith(mountPoint + '/');
}

/// The last of the mounts with the longest point that holds the path: a later mount covers an earlier one.
std::optional<Mount> mountHolding(const QString& path, const QString& mountTable) {
    QFile table(mountTable);
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    std::optional<Mount> holding;
    // The system's table tells no size, so it is read to its end rather than to a size.
    for (const QByteArray& line : table.readAll().split('\n')) {
        const std::optional<Mount> mount = mountOf(line);
        if (mount && lies(path, mount->point) && (!holding || mount->point.size() >= holding->point.size()))
            holding = mount;
    }
    return holding;
}

} // namespace

std::optional<QString> networkFileSystemOf(const QString& path, const QString& mountTable) {
    const QString existing = nearestExisting(path);
    if (struct statfs system{}; mountTable.isEmpty() && ::statfs(QFile::encodeName(existing).constData(), &system) == 0)
        if (const auto kind = kindOfMagic(static_cast<unsigned long>(system.f_type)))
            return kind;
    const QString real = QFileInfo(existing).canonicalFilePath();
    const std::optional<Mount> mount =
        mountHolding(real.isEmpty() ? existing : real, mountTable.isEmpty() ? "/proc/self/mountinfo" : mountTable);
    if (mount && (isNetworkKind(mount->kind) || mount->withoutLocks))
        return mount->kind;
    return std::nullopt;
}

#endif

} // namespace nv::os
