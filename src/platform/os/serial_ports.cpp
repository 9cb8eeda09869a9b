/*
 * Maps port 1 to COM1 on Windows and to /dev/ttyS0 elsewhere.
 */
#include "platform/os/serial_ports.h"

namespace nv::os {

QString serialPortName(int number) {
#ifdef _WIN32
    return "COM" + QString::number(number);
#else
    return "/dev/ttyS" + QString::number(number - 1);
#endif
}

} // namespace nv::os
