#include "platform/os/workstation.h"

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

} // namespace nv::os
