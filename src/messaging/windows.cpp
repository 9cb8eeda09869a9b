#include "messaging/windows.h"

#include "messaging/forms/wizard_settings_form.h"

namespace nv {

void registerMessagingWindows(Registry& registry) {
    registerWizardSettings(registry);
}

} // namespace nv
