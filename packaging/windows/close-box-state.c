/* close-box-state TITLE-PART: says "greyed" or "enabled" for the close box of the first shown top-level window whose
   title holds TITLE-PART, as its system menu's Close stands; fails when no such window is shown. */
#include <windows.h>
#include <stdio.h>
#include <wchar.h>

static const wchar_t* wanted;
static HWND found;

static BOOL CALLBACK look(HWND window, LPARAM unused) {
    wchar_t title[512];
    (void)unused;
    if (!IsWindowVisible(window) || !GetWindowTextW(window, title, 512) || !wcsstr(title, wanted))
        return TRUE;
    found = window;
    return FALSE;
}

int wmain(int argc, wchar_t** argv) {
    if (argc != 2)
        return 2;
    wanted = argv[1];
    EnumWindows(look, 0);
    if (!found)
        return 1;
    HMENU menu = GetSystemMenu(found, FALSE);
    const UINT state = menu ? GetMenuState(menu, SC_CLOSE, MF_BYCOMMAND) : (UINT)-1;
    puts(state != (UINT)-1 && (state & (MF_GRAYED | MF_DISABLED)) ? "greyed" : "enabled");
    return 0;
}
