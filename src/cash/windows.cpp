#include "cash/windows.h"

#include "cash/forms/tick_lists.h"
#include "cash/forms/voucher_form.h"
#include "cash/reports/voucher_prints.h"

namespace nv {

void registerCashWindows(Registry& registry) {
    registerTickLists(registry);
    registerVoucherWindows(registry);
    registerVoucherPrints(registry);
}

} // namespace nv
