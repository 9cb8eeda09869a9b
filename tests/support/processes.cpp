#include "support/processes.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#endif

namespace nv::test {

#ifdef _WIN32

namespace {

/// What Linux reports for a process killed by SIGKILL, so that both read alike.
constexpr UINT killedStatus = 128 + 9;

} // namespace

void dieAtOnce() {
    ::TerminateProcess(::GetCurrentProcess(), killedStatus);
    std::abort();
}

std::function<bool(int)> diedAtOnce() {
    return testing::ExitedWithCode(killedStatus);
}

void killAtOnce(qint64 processId) {
    const HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(processId));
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

void killAtOnce(qint64 processId) {
    ::kill(static_cast<pid_t>(processId), SIGKILL);
}

#endif

} // namespace nv::test
