#include "contacts/windows.h"

#include "contacts/forms/quotation_form.h"
#include "contacts/reports/quotation_prints.h"

namespace nv {

void registerContactWindows(Registry& registry) {
    registerQuotationWindows(registry);
    registerQuotationPrints(registry);
}

} // namespace nv
