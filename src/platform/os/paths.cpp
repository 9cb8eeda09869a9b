#include "platform/os/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace nv::os {
namespace {

#ifdef _WIN32
constexpr bool onWindows = true;
#else
constexpr bool onWindows = false;
#endif

bool hasDriveLetter(const QString& path) {
    return path.size() >= 2 && path[1] == ':' && path[0].isLetter() && path[0].unicode() < 0x80;
}

/// The entry of `folder` that is `name` in this or any other case; `name` itself when there is none.
QString nameOnDisk(const QString& folder, const QString& name) {
    // Windows finds a name in any case, but keeps the one it was made with.
    if (!onWindows && QFileInfo::exists(folder + '/' + name))
        return name;
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QString& entry : QDir(folder + '/').entryList(everything, QDir::Name))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return name;
}

QString descend(QString folder, const QString& relative) {
    for (const QString& name : relative.split('/', Qt::SkipEmptyParts))
        folder += '/' + nameOnDisk(folder, name);
    return QDir::cleanPath(folder.isEmpty() ? "/" : folder);
}

/// As on any drive, ".." at its root leads nowhere.
QString belowRoot(QString path) {
    // A leading "//" would stay, as the start of a share.
    while (path.startsWith('/'))
        path.remove(0, 1);
    QString below = QDir::cleanPath('/' + path) + '/';
    while (below.startsWith("/../"))
        below.remove(0, 3);
    return below;
}

} // namespace

#ifdef _WIN32

/// Windows has the drives: a path keeps its drive, "\\server\share" is the share, and "\msg" lies on the drive of
/// the working folder, as Windows itself takes it.
QString realPath(const QString& written, const QString& workingFolder) {
    const QString path = written.trimmed().replace('\\', '/');
    const QString working = QDir(workingFolder).absolutePath();
    QString root;
    QString rest = path;
    if (path.startsWith("//")) {
        const qsizetype share = path.indexOf('/', path.indexOf('/', 2) + 1);
        root = share < 0 ? path : path.left(share);
        rest = share < 0 ? QString() : path.mid(share);
    } else if (hasDriveLetter(path)) {
        root = path.left(1).toUpper() + ':';
        rest = path.mid(2);
    } else if (path.startsWith('/')) {
        root = hasDriveLetter(working) ? working.left(2) : QString();
    } else {
        return descend(working, path);
    }
    const QString real = descend(root, belowRoot(rest));
    return real.endsWith(':') ? real + '/' : real;
}

#else

QString realPath(const QString& written, const QString& workingFolder) {
    const QString trimmed = written.trimmed();
    QString path = QString(trimmed).replace('\\', '/');
    if (trimmed.startsWith("\\\\"))
        path = "drives/net" + belowRoot(path);
    else if (trimmed.startsWith('\\'))
        path = "drives/c" + belowRoot(path);
    else if (hasDriveLetter(path))
        path = "drives/" + path.left(1).toLower() + belowRoot(path.mid(2));
    return descend(path.startsWith('/') ? QString() : QDir(workingFolder).absolutePath(), path);
}

#endif

std::optional<QString> existingPath(const QString& written, const QString& workingFolder) {
    const QString path = realPath(written, workingFolder);
    if (written.trimmed().isEmpty() || !QFileInfo::exists(path))
        return std::nullopt;
    return path;
}

QString shippedDataFile([[maybe_unused]] const QString& folder, const QString& name) {
#ifdef _WIN32
    return QCoreApplication::applicationDirPath() + '/' + folder + '/' + name;
#else
    return name;
#endif
}

QByteArray pathForCLibrary(const QString& path) {
#ifdef _WIN32
    return QDir::toNativeSeparators(path).toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

QString shownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

namespace {

/// The name as Windows opens it: without the trailing dots and blanks that it drops, and without a stream name, since
/// "sysinit.ovl::$DATA" is the file itself. Elsewhere those are names of their own.
QString asOpened(const QString& path) {
    if (!onWindows)
        return path;
    QStringList names = path.split('/');
    for (qsizetype index = 0; index < names.size(); ++index) {
        QString& name = names[index];
        const qsizetype stream = name.indexOf(':', index == 0 && hasDriveLetter(name) ? 2 : 0);
        if (stream >= 0)
            name.truncate(stream);
        while (name != "." && name != ".." && (name.endsWith('.') || name.endsWith(' ')))
            name.chop(1);
    }
    return names.join('/');
}

} // namespace

QString placeOf(const QString& path) {
    // A link that leads nowhere yet is followed too: what is written through it lands where it leads.
    constexpr int mostLinks = 40;
    QString place = QDir::cleanPath(asOpened(QDir(path).absolutePath()));
    for (int links = 0; links < mostLinks && QFileInfo(place).isSymLink(); ++links)
        place = QDir::cleanPath(QFileInfo(place).absoluteDir().absoluteFilePath(QFileInfo(place).symLinkTarget()));
    QString rest;
    QString existing = place;
    while (!QFileInfo::exists(existing)) {
        const QFileInfo info(existing);
        if (info.path() == existing)
            break;
        rest = '/' + info.fileName() + rest;
        existing = info.path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((canonical.isEmpty() ? existing : canonical) + rest).toLower();
}

bool overlaps(const QString& one, const QString& other) {
    const QString first = placeOf(one) + '/';
    const QString second = placeOf(other) + '/';
    return first.startsWith(second) || second.startsWith(first);
}

std::optional<FileIdentity> identityOf(const QString& path) {
#ifdef _WIN32
    // No access is asked for: the identity is read even of a file that another program holds open.
    const HANDLE handle = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION information{};
    const bool known = GetFileInformationByHandle(handle, &information);
    CloseHandle(handle);
    if (!known)
        return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber,
                        (quint64(information.nFileIndexHigh) << 32) | information.nFileIndexLow};
#else
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return std::nullopt;
    return FileIdentity{quint64(status.st_dev), quint64(status.st_ino)};
#endif
}

bool isSamePlace(const QString& one, const QString& other) {
    if (one.isEmpty() || other.isEmpty())
        return false;
    const std::optional<FileIdentity> first = identityOf(one);
    const std::optional<FileIdentity> second = identityOf(other);
    // Some network file systems number no file: their zero says nothing.
    if (first && second && first->file != 0 && second->file != 0)
        return *first == *second;
    return placeOf(one) == placeOf(other);
}

bool isPlainFileName(const QString& name) {
    const auto isForbidden = [](QChar character) {
        return character < ' ' || character == '/' || character == '\\' || character == ':';
    };
    const QString trimmed = name.trimmed();
    return !trimmed.isEmpty() && trimmed != "." && trimmed != ".." && std::ranges::none_of(name, isForbidden);
}

} // namespace nv::os
