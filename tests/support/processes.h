#pragma once

// Ending a process at once, as a power cut or the task manager would, on Linux and on Windows.

#include <QString>
#include <QtGlobal>

#include <functional>
#include <gtest/gtest.h>

namespace nv::test {

/// Ends this process now: no destructor, handler or buffer flush runs.
[[noreturn]] void dieAtOnce();
/// For EXPECT_EXIT: the process ended by dieAtOnce() or killAtOnce().
std::function<bool(int)> diedAtOnce();
/// Ends another process the same way.
void killAtOnce(qint64 processId);

} // namespace nv::test

/// Skips a test whose behaviour Windows lacks, saying why; the reason is listed with the test's result.
#ifdef _WIN32
#define NV_LINUX_ONLY(reason) GTEST_SKIP() << "Linux only: " << (reason)
#else
#define NV_LINUX_ONLY(reason) static_cast<void>(reason)
#endif
