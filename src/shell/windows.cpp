/*
 * Gathers the windows of the program's areas into one registry, which the start-up code builds
 * before the desk that is constructed with it.
 */
#include "shell/windows.h"

#include "adjust/windows.h"
#include "browse/windows.h"
#include "callerid/windows.h"
#include "cash/windows.h"
#include "classes/windows.h"
#include "contacts/windows.h"
#include "customers/windows.h"
#include "members/windows.h"
#include "messaging/windows.h"
#include "shell/forms/console_window.h"
#include "shell/forms/greeting_windows.h"
#include "shell/forms/maintenance_windows.h"
#include "shell/forms/settings_windows.h"
#include "shell/forms/user_windows.h"
#include "shell/panels/desktop_panel.h"

namespace nv {

// Each area adds its own windows to the same registry, which is then handed over by value. A new
// area needs its call here, or its windows are absent from the registry the desk receives.
Registry allWindows() {
    Registry registry;
    registerClassWindows(registry);
    registerBrowseWindows(registry);
    registerAdjustmentWindows(registry);
    registerCustomerWindows(registry);
    registerMemberWindows(registry);
    registerContactWindows(registry);
    registerCashWindows(registry);
    registerCallerIdWindows(registry);
    registerMessagingWindows(registry);
    registerDesktopPanels(registry);
    registerGreetingWindows(registry);
    registerMaintenanceWindows(registry);
    registerConsoleWindow(registry);
    registerUserWindows(registry);
    registerSettingsWindows(registry);
    return registry;
}

} // namespace nv
