#include "platform/os/window_buttons.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace nv::os {

void greyCloseBox([[maybe_unused]] std::uintptr_t window) {
#ifdef _WIN32
    // A handle that names no window of the system (as under a window system of no screen) has no menu.
    if (HMENU menu = GetSystemMenu(reinterpret_cast<HWND>(window), FALSE))
        EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
#endif
}

} // namespace nv::os
