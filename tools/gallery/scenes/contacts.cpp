#include "gallery/scene.h"

namespace nv::gallery {
namespace {

/// The quotation form editing its first quotation, on its first line.
test::Window editingQuotation(Clerk& clerk) {
    test::Window form = clerk.open("quot").press("editbtn");
    return form.clickCell(0, "tradeqty");
}

const Scene quotationHits("lookquot",
                          [](Clerk& clerk) { clerk.open("quosfmt").type("xbeginno", "0113.01.01").press("okbtn"); });
const Scene quantities("getqtqty", [](Clerk& clerk) { editingQuotation(clerk).press("qtqtybtn"); });
const Scene discount("getcqpri", [](Clerk& clerk) { editingQuotation(clerk).press("cqpribtn"); });
const Scene earlierPrices("lookcqpri", [](Clerk& clerk) { editingQuotation(clerk).press("lookcqpribtn"); });
const Scene severalGoods("qgoodsel", [](Clerk& clerk) { clerk.open("quot").press("newbtn").press("goodsbtn"); });
const Scene quotation("pquot", [](Clerk& clerk) { clerk.open("quot").press("prnbtn"); });
const Scene quotedLines("pdayqc", [](Clerk& clerk) { clerk.open("pdayqc").type("xbeginno", "0113.01.01"); });

} // namespace
} // namespace nv::gallery
