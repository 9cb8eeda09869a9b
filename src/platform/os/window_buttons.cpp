#include "platform/os/window_buttons.h"

#ifdef _WIN32
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <windows.h>
#endif

namespace nv::os {

#ifdef _WIN32
namespace {

void grey(HWND window) {
    if (HMENU menu = GetSystemMenu(window, FALSE))
        EnableMenuItem(menu, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
}

/// Keeps the close box of one window greyed: the window system, and Qt with it, set the items of the system menu
/// anew as the window is shown, sized and activated, and as the menu opens. Close through the menu or Alt+F4 does
/// nothing either.
class KeepsCloseBoxGreyed : public QAbstractNativeEventFilter {
public:
    explicit KeepsCloseBoxGreyed(HWND window) : window_(window) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        const auto* msg = static_cast<const MSG*>(message);
        if ((type != "windows_generic_MSG" && type != "windows_dispatcher_MSG") || msg->hwnd != window_)
            return false;
        switch (msg->message) {
        case WM_SYSCOMMAND:
            return (msg->wParam & 0xFFF0) == SC_CLOSE;
        case WM_INITMENU:
        case WM_INITMENUPOPUP:
        case WM_NCACTIVATE:
        case WM_ACTIVATE:
        case WM_SIZE:
        case WM_WINDOWPOSCHANGED:
        case WM_SHOWWINDOW:
            grey(window_);
            return false;
        default:
            return false;
        }
    }

private:
    HWND window_;
};

} // namespace
#endif

bool keepsCloseGreyed([[maybe_unused]] const QByteArray& type, [[maybe_unused]] void* message,
                      [[maybe_unused]] qintptr* result) {
#ifdef _WIN32
    const auto* msg = static_cast<const MSG*>(message);
    if (type != "windows_generic_MSG")
        return false;
    const bool isSpace = msg->wParam == VK_SPACE;
    switch (msg->message) {
    case WM_SYSCOMMAND:
        // Qt's own menu of Alt+Space sends its choice straight to the window, past every filter of the program.
        if ((msg->wParam & 0xFFF0) != SC_CLOSE)
            return false;
        *result = 0;
        return true;
    case WM_SYSKEYDOWN: {
        // Qt shows that menu itself, with Close enabled and without telling the window: this one keeps it grey.
        if (!isSpace)
            return false;
        grey(msg->hwnd);
        RECT frame{};
        GetWindowRect(msg->hwnd, &frame);
        const UINT chosen = static_cast<UINT>(TrackPopupMenuEx(GetSystemMenu(msg->hwnd, FALSE),
                                                               TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, frame.left,
                                                               frame.top, msg->hwnd, nullptr));
        if (chosen != 0 && (chosen & 0xFFF0) != SC_CLOSE)
            PostMessageW(msg->hwnd, WM_SYSCOMMAND, chosen, 0);
        *result = 0;
        return true;
    }
    case WM_SYSCHAR:
        // The space that follows opens no second menu.
        if (!isSpace)
            return false;
        *result = 0;
        return true;
    default:
        return false;
    }
#else
    return false;
#endif
}

void greyCloseBox([[maybe_unused]] std::uintptr_t window) {
#ifdef _WIN32
    // A handle that names no window of the system (as under a window system of no screen) is left alone. The system
    // menu may come only as the window is first shown: the filter greys it then.
    const auto handle = reinterpret_cast<HWND>(window);
    if (!IsWindow(handle))
        return;
    grey(handle);
    QCoreApplication::instance()->installNativeEventFilter(new KeepsCloseBoxGreyed(handle));
#endif
}

} // namespace nv::os
