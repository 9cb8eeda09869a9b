#pragma once

// What a test needs to know of the system it runs on.

#include <gtest/gtest.h>

namespace nv::test {

#ifdef _WIN32
inline constexpr bool onWindows = true;
#else
inline constexpr bool onWindows = false;
#endif

} // namespace nv::test

/// Skips a test whose behaviour Windows lacks, saying why; the reason is listed with the test's result.
#ifdef _WIN32
#define NV_LINUX_ONLY(reason) GTEST_SKIP() << "Linux only: " << (reason)
#else
#define NV_LINUX_ONLY(reason) static_cast<void>(reason)
#endif
