/*
 * Ends processes without any cleanup and reads this process's peak memory, through the Windows API
 * or POSIX calls. dieAtOnce() and killAtOnce() leave the same mark, exit status 137 on Windows and
 * death by SIGKILL elsewhere, and diedAtOnce() gives the predicate that checks for it.
 */
#include "support/processes.h"

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <csignal>
#include <sys/resource.h>
#endif

namespace nv::test {

#ifdef _WIN32

namespace {

/// What Linux reports for a process killed by SIGKILL, so that both read alike.
constexpr UINT killedStatus = 128 + 9;

} // namespace

void dieAtOnce() {
    ::TerminateProcess(::GetCurrentProcess(), killedStatus);
    // Keeps the promise of [[noreturn]], as TerminateProcess is declared as a call that returns.
    std::abort();
}

std::function<bool(int)> diedAtOnce() {
    return testing::ExitedWithCode(killedStatus);
}

qint64 peakMemory() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    return ::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters) ? counters.PeakWorkingSetSize
                                                                                        : 0;
}

void killAtOnce(qint64 processId) {
    const HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(processId));
    // A process that cannot be opened, such as one already gone, is passed over silently.
    if (process) {
        ::TerminateProcess(process, killedStatus);
        ::CloseHandle(process);
    }
}

#else

void dieAtOnce() {
    std::raise(SIGKILL);
    std::abort();
}

std::function<bool(int)> diedAtOnce() {
    return testing::KilledBySignal(SIGKILL);
}

qint64 peakMemory() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    // Linux counts ru_maxrss in KiB: 2,048 becomes 2,097,152 bytes.
    return qint64{usage.ru_maxrss} * 1024;
}

void killAtOnce(qint64 processId) {
    ::kill(static_cast<pid_t>(processId), SIGKILL);
}

#endif

} // namespace nv::test
