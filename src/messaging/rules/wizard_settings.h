#pragma once

#include "core/settings.h"

namespace nv {

/// The public variable that holds the host of the SMS service, beside the accounts of parameter string 5. It has
/// no default: a site enters the host that its provider gives it.
inline constexpr char smsHostVariable[] = "_xsmshost";

inline QString smsHost(const Settings& settings) {
    return settings.variable(smsHostVariable).text().trimmed();
}

} // namespace nv
