#include "platform/os/workstation.h"

#include <QNetworkInterface>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

namespace nv::os {

QString machineName() {
    return QSysInfo::machineHostName().section('.', 0, 0);
}

QString userName() {
    const passwd* account = ::getpwuid(::geteuid());
    return account ? QString::fromLocal8Bit(account->pw_name) : qEnvironmentVariable("USER");
}

std::optional<QString> localAddress() {
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    return std::nullopt;
}

bool isRemoteDesktop() {
    for (const char* mark : {"XRDP_SESSION", "VNCDESKTOP", "X2GO_SESSION"})
        if (qEnvironmentVariableIsSet(mark))
            return true;
    // A display that is reached over the network has a host before its colon.
    const QString host = qEnvironmentVariable("DISPLAY").section(':', 0, 0);
    return !host.isEmpty() && host != "unix" && !host.startsWith('/');
}

} // namespace nv::os
