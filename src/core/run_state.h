#pragma once

// The state of one run of the program on one station. Site programs see it under the `_x` names.

#include "core/rights.h"

#include <array>
#include <map>

namespace nv {

struct Login {
    QString user;                     ///< `_xnowuser`; empty while logins are off.
    std::map<Address, Rights> rights; ///< `_xur`. A function that is not here is allowed in full.
};

struct CallerState {
    QString extension;              ///< `_xtelidno`
    bool callFormOpen = false;      ///< `_xtelstatus`
    std::array<bool, 4> lineBusy{}; ///< `_xcallids1` to `_xcallids4`
};

/// Where windows of one placement type open, in character cells.
struct Anchor {
    double top = 0;
    double left = 0;
};

inline constexpr int anchorCount = 5;

} // namespace nv
