#include "platform/os/workstation.h"

#include <QNetworkInterface>
#include <QSysInfo>

#ifdef _WIN32
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace nv::os {

QString machineName() {
#ifdef _WIN32
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = std::size(name);
    if (::GetComputerNameW(name, &size))
        return QString::fromWCharArray(name, static_cast<qsizetype>(size));
#endif
    return QSysInfo::machineHostName().section('.', 0, 0);
}

QString userName() {
#ifdef _WIN32
    wchar_t name[256 + 1];
    DWORD size = std::size(name);
    return ::GetUserNameW(name, &size) ? QString::fromWCharArray(name, static_cast<qsizetype>(size) - 1)
                                       : qEnvironmentVariable("USERNAME");
#else
    const passwd* account = ::getpwuid(::geteuid());
    return account ? QString::fromLocal8Bit(account->pw_name) : qEnvironmentVariable("USER");
#endif
}

std::optional<QString> localAddress() {
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    return std::nullopt;
}

bool isRemoteDesktop() {
#ifdef _WIN32
    return ::GetSystemMetrics(SM_REMOTESESSION) != 0;
#else
    for (const char* mark : {"XRDP_SESSION", "VNCDESKTOP", "X2GO_SESSION"})
        if (qEnvironmentVariableIsSet(mark))
            return true;
    // A display that is reached over the network has a host before its colon.
    const QString host = qEnvironmentVariable("DISPLAY").section(':', 0, 0);
    return !host.isEmpty() && host != "unix" && !host.startsWith('/');
#endif
}

} // namespace nv::os
