#pragma once

#include <QString>

namespace nv::os {

/// The device of the serial port that settings know by its number, counted from 1.
QString serialPortName(int number);

} // namespace nv::os
