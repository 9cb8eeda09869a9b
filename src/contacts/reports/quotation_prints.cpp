#include "contacts/reports/quotation_prints.h"

#include "classes/forms/print_form.h"
#include "contacts/rules/quotation_papers.h"

namespace nv {
namespace {

/// The quotation whose number is the first argument, on plain paper or with the goods' photos.
void pquot(PrintForm& form) {
    Entry& number = form.code("quotno C(10)", "報價單號", codes::quotations).initial(form.request().argument(0));
    Entry& kind = form.options("kind N(1)", "列印格式", {"一般", "照片"}).initial(1);
    form.criteria().row(number);
    form.criteria().row(kind);
    form.prints([&] { return quotationPaper(form.station(), number.text(), kind.integer() == 2); });
}

/// The lines quoted in a period, for goods and customers in ranges.
void pdayqc(PrintForm& form) {
    const Date today = form.station().today();
    Range& period = form.range("報價日期 從:").initial(today, today);
    Range& goods = form.range("品項代號 從:", codes::goods);
    Range& customers = form.range("客戶代號 從:", codes::customers);
    form.criteria().row(period).row(goods).row(customers);
    form.prints([&] {
        return quotedLines(form.station(), {.from = period.from().date(),
                                            .to = period.to().date(),
                                            .firstGoods = goods.from().text(),
                                            .lastGoods = goods.to().text(),
                                            .firstCustomer = customers.from().text(),
                                            .lastCustomer = customers.to().text()});
    });
}

} // namespace

void registerQuotationPrints(Registry& registry) {
    registry.add<PrintForm>("pquot", "報價單列印選擇", pquot);
    registry.add<PrintForm>("pdayqc", "期間報價明細列印", pdayqc);
}

} // namespace nv
