#pragma once

// Ending a process at once, as a power cut or the task manager would, on Linux and on Windows.

#include <QString>
#include <QtGlobal>

#include "support/systems.h"

#include <functional>

namespace nv::test {

/// Ends this process now: no destructor, handler or buffer flush runs.
[[noreturn]] void dieAtOnce();
/// For EXPECT_EXIT: the process ended by dieAtOnce() or killAtOnce().
std::function<bool(int)> diedAtOnce();
/// Ends another process the same way.
void killAtOnce(qint64 processId);

} // namespace nv::test
