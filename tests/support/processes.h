#pragma once

// Ending a process at once, as a power cut or the task manager would, on Linux and on Windows; and what a process
// has held.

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

/// The most memory, in bytes, that this process has held at one time so far.
qint64 peakMemory();

} // namespace nv::test
