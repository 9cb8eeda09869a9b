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
        if (type != "windows_generic_MSG" || msg->hwnd != window_)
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
