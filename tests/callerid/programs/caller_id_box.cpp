// A stand-in for the caller-ID box's device library, with the same entry points. A test rings a line through
// StandIn_Ring, as a caller would, and reads what the program asked of the box through StandIn_Cleared and
// StandIn_Frees.

#include <array>
#include <cstring>
#include <string>

#define EXPORTED extern "C" __attribute__((visibility("default")))

namespace {

std::array<std::string, 4> waiting;
std::array<int, 4> cleared{};
bool started = false;
int frees = 0;

bool isLine(int line) {
    return line >= 0 && line < 4;
}

} // namespace

EXPORTED int AD101_InitDevice(long window) {
    started = window != 0;
    return started ? 1 : 0;
}

EXPORTED int AD101_GetDevice() {
    return started ? 1 : 0;
}

EXPORTED int AD101_GetCallerID(int line, char* number, char* name, char* time) {
    if (!started || !isLine(line) || waiting[line].empty())
        return 0;
    std::memcpy(number, waiting[line].data(), std::min<std::size_t>(waiting[line].size(), 249));
    std::memcpy(name, "STAND-IN", 8);
    std::memcpy(time, "06161030", 8);
    return static_cast<int>(waiting[line].size());
}

EXPORTED int AD101_ClearCallerID(int line) {
    if (!isLine(line))
        return 0;
    waiting[line].clear();
    ++cleared[line];
    return 1;
}

EXPORTED int AD101_FreeDevice() {
    started = false;
    ++frees;
    return 1;
}

EXPORTED void StandIn_Ring(int line, const char* number) {
    if (isLine(line))
        waiting[line] = number;
}

EXPORTED int StandIn_Cleared(int line) {
    return isLine(line) ? cleared[line] : 0;
}

EXPORTED int StandIn_Frees() {
    return frees;
}
