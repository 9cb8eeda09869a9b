#include "messaging/windows.h"

#include "messaging/forms/customer_batches.h"
#include "messaging/forms/dunning_window.h"
#include "messaging/forms/import_window.h"
#include "messaging/forms/single_messages.h"
#include "messaging/forms/transfer_windows.h"
#include "messaging/forms/wizard_settings_form.h"

namespace nv {

void registerMessagingWindows(Registry& registry) {
    registerWizardSettings(registry);
    registerCustomerBatches(registry);
    registerSingleMessages(registry);
    registerTransferWindows(registry);
    registerImportWindow(registry);
    registerDunningWindows(registry);
}

} // namespace nv
