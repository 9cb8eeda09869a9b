/*
 * Passes one registry to the register functions of the cash forms, tick lists and prints, so that
 * a single call covers them all.
 */
#include "cash/windows.h"

#include "cash/forms/batch_charge_form.h"
#include "cash/forms/charge_form.h"
#include "cash/forms/item_form.h"
#include "cash/forms/payment_form.h"
#include "cash/forms/rental_forms.h"
#include "cash/forms/tick_lists.h"
#include "cash/forms/voucher_form.h"
#include "cash/reports/money_prints.h"
#include "cash/reports/voucher_prints.h"

namespace nv {

// A window is registered through here only if its own register function is among these calls.
void registerCashWindows(Registry& registry) {
    registerItemForm(registry);
    registerTickLists(registry);
    registerVoucherWindows(registry);
    registerVoucherPrints(registry);
    registerChargeWindows(registry);
    registerBatchChargeForm(registry);
    registerPaymentWindows(registry);
    registerRentalWindows(registry);
    registerMoneyPrints(registry);
}

} // namespace nv
