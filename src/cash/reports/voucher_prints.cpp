#include "cash/reports/voucher_prints.h"

#include "cash/rules/voucher_papers.h"
#include "classes/forms/print_form.h"

namespace nv {
namespace {

/// The slip of the voucher whose number is the first argument.
void pcashfmt(PrintForm& form) {
    Entry& number = form.box("tradeno C(10)", "收支單號").initial(form.request().argument(0)).readOnly();
    form.criteria().row(number);
    form.prints([&] { return voucherSlip(form.station(), number.text()); });
}

/// A receipt for each line of a voucher.
void pchksign(PrintForm& form) {
    Entry& number = form.code("tradeno C(10)", "收支單號", codes::vouchers);
    Entry& customer = form.code("ctmno C(10)", "客戶會員代號", codes::customers);
    form.criteria().row(number);
    form.criteria().row(
        customer.with(form.lookup({}, codes::customers, "ctmname")).with(form.note("(空白表本張全部)")));
    form.printsEach([&] { return voucherReceipts(form.station(), number.text(), customer.text()); });
}

} // namespace

void registerVoucherPrints(Registry& registry) {
    registry.add<PrintForm>("pcashfmt", "收支帳款列印", pcashfmt);
    registry.add<PrintForm>("pchksign", "收據列印處理系統", pchksign);
}

} // namespace nv
