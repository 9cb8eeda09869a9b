#pragma once

#include <QString>

#include <optional>

namespace nv::os {

/// This computer's name, without its domain.
QString machineName();
/// The account under which the program runs.
QString userName();
/// The IPv4 address of the first network that is up, the loopback one aside.
std::optional<QString> localAddress();
/// Whether the program is shown on another computer's screen.
bool isRemoteDesktop();

} // namespace nv::os
