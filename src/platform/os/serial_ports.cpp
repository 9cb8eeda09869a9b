#include "platform/os/serial_ports.h"

namespace nv::os {

QString serialPortName(int number) {
    return "/dev/ttyS" + QString::number(number - 1);
}

} // namespace nv::os
