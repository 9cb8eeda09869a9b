#pragma once

#include <QString>

namespace nv::os {

/// This computer's name, without its domain.
QString machineName();
/// The account under which the program runs.
QString userName();

} // namespace nv::os
