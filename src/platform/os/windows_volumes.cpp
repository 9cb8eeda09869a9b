#include "platform/os/network_folder.h"

#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace nv::os {
namespace {

/// "\\?\C:\office" is "C:\office", "\\?\UNC\nas\office" is "\\nas\office"; any other path stays as it is.
QString withoutLongPrefix(const QString& path) {
    if (!path.startsWith(R"(\\?\)"))
        return path;
    const QString rest = path.mid(4);
    return rest.startsWith("UNC\\", Qt::CaseInsensitive) ? R"(\\)" + rest.mid(4) : rest;
}

bool hasDrive(const QString& path) {
    return path.size() >= 2 && path.at(1) == ':' && path.at(0).isLetter() && path.at(0).unicode() < 0x80;
}

} // namespace

std::optional<QString> windowsNetworkFileSystemOf(const QString& path, const WindowsVolumes& volumes) {
    const auto onRemoteDrive = [&](const QString& written) {
        return hasDrive(written) && volumes.isRemoteDrive(written.left(2).toUpper() + '\\');
    };
    if (isUncPath(path))
        return QString("UNC");
    if (onRemoteDrive(path))
        return QString("遠端磁碟");
    // A junction, a symbolic link or a `subst` drive on a disk of this computer may lead to a share, where the
    // database files would lose their locks as on the share itself.
    const std::optional<QString> reached = volumes.finalPath(path);
    if (!reached)
        return std::nullopt;
    const QString final = withoutLongPrefix(*reached);
    if (isUncPath(final))
        return QString("UNC");
    if (onRemoteDrive(final))
        return QString("遠端磁碟");
    return std::nullopt;
}

#ifdef _WIN32

namespace {

/// What a `subst` drive stands for, "\??\Z:\office" or "\??\UNC\nas\office", as the long form of a path.
std::optional<QString> substituted(const QString& path) {
    if (!hasDrive(path))
        return std::nullopt;
    wchar_t target[MAX_PATH + 1]{};
    const std::wstring drive = path.left(2).toStdWString();
    if (::QueryDosDeviceW(drive.c_str(), target, MAX_PATH) == 0)
        return std::nullopt;
    const QString device = QString::fromWCharArray(target);
    if (!device.startsWith(R"(\??\)"))
        return std::nullopt;
    return R"(\\?\)" + device.mid(4) + path.mid(2);
}

std::optional<QString> finalPathOf(const QString& path) {
    const std::wstring name = path.toStdWString();
    // No access is asked for: the handle only names the file. Folders open only with backup semantics.
    const HANDLE handle = ::CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return substituted(path);
    std::vector<wchar_t> buffer(32'768);
    const DWORD length = ::GetFinalPathNameByHandleW(handle, buffer.data(), static_cast<DWORD>(buffer.size()),
                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    ::CloseHandle(handle);
    if (length == 0 || length >= buffer.size())
        return substituted(path);
    return QString::fromWCharArray(buffer.data(), static_cast<qsizetype>(length));
}

} // namespace

WindowsVolumes systemVolumes() {
    return {.finalPath = finalPathOf, .isRemoteDrive = [](const QString& root) {
                const std::wstring name = root.toStdWString();
                return ::GetDriveTypeW(name.c_str()) == DRIVE_REMOTE;
            }};
}

#else

WindowsVolumes systemVolumes() {
    return {.finalPath = [](const QString&) { return std::optional<QString>(); },
            .isRemoteDrive = [](const QString&) { return false; }};
}

#endif

} // namespace nv::os
