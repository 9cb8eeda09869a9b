/*
 * Registers the windows and prints for cases, documents, quotations and visits by passing one
 * registry through eight functions in turn. It keeps no state; a further group of contact windows
 * needs its own header and call here.
 */
#include "contacts/windows.h"

#include "contacts/forms/case_forms.h"
#include "contacts/forms/document_forms.h"
#include "contacts/forms/quotation_form.h"
#include "contacts/forms/visit_form.h"
#include "contacts/reports/contact_prints.h"
#include "contacts/reports/document_prints.h"
#include "contacts/reports/quotation_prints.h"
#include "contacts/reports/visit_prints.h"

namespace nv {

void registerContactWindows(Registry& registry) {
    registerCaseWindows(registry);
    registerContactPrints(registry);
    registerDocumentWindows(registry);
    registerDocumentPrints(registry);
    registerQuotationWindows(registry);
    registerVisitWindows(registry);
    registerVisitPrints(registry);
    registerQuotationPrints(registry);
}

} // namespace nv
