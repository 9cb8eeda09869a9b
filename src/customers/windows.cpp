/*
 * Enters the windows of the customer side in the registry by calling the register function of each
 * group in turn. A new group of customer windows needs its call here.
 */
#include "customers/windows.h"

#include "customers/forms/address_pad.h"
#include "customers/forms/address_tree_forms.h"
#include "customers/forms/code_tables.h"
#include "customers/forms/condition_block.h"
#include "customers/forms/custom_field_editor.h"
#include "customers/forms/customer_form.h"
#include "customers/forms/customer_grids.h"
#include "customers/forms/customer_search_dialog.h"
#include "customers/forms/prospect_form.h"
#include "customers/forms/selection_editor.h"
#include "customers/reports/customer_list_print.h"
#include "customers/reports/label_prints.h"

namespace nv {

void registerCustomerWindows(Registry& registry) {
    registerCodeTables(registry);
    registerCustomerForms(registry);
    registerCustomerSearch(registry);
    registerProspectForms(registry);
    registerTextWindows(registry);
    // The same function serves the goods side with `goodsTemplates`; the set handed over is what
    // tells the two apart.
    registerFieldTemplates(registry, memberTemplates);
    registerConditionWindows(registry);
    registerAddressPad(registry);
    registerAddressTreeForms(registry);
    registerTickList(registry);
    registerLabelPrints(registry);
    // `pctm` is registered through the same function as the members' `pmeb`, which sets neither
    // the filter by remarks nor the SMS file.
    registerListPrint(registry, "pctm",
                      {.noun = "客戶", .layout = "rpctm", .filtersByRemarks = true, .writesSmsFile = true});
}

} // namespace nv
