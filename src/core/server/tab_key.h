#pragma once

#include <chrono>

namespace nv {

/// Waits while the screen is kept drawn, and answers true as soon as the user presses Tab. No key and no click
/// reaches a window meanwhile.
bool isTabPressedWithin(std::chrono::milliseconds time);

} // namespace nv
