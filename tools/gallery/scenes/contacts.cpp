/*
 * Leads to the search results, print forms and helper windows of quotations, service cases,
 * appointments, documents, faxes and visits. Most searches type a start date early enough to take
 * in the sample rows and leave the box with Tab before the next step. The helper windows of a
 * quotation share one way in, editingQuotation, and differ only in the button pressed last.
 */
#include "gallery/scene.h"

namespace nv::gallery {
namespace {

/// The quotation form editing its first quotation, on its first line.
test::Window editingQuotation(Clerk& clerk) {
    // Editing has to start before a cell is clicked, as the buttons pressed by the callers act on
    // a quotation being edited and on its current line.
    test::Window form = clerk.open("quot").press("editbtn");
    // Handing back the window lets each scene go on with its own button; the quotation needs at
    // least one line for row 0 to exist.
    return form.clickCell(0, "tradeqty");
}

const Scene quotationHits("lookquot", [](Clerk& clerk) {
    clerk.open("quosfmt").type("xbeginno", "0113.01.01").key(Qt::Key_Tab).press("okbtn");
});
const Scene quantities("getqtqty", [](Clerk& clerk) { editingQuotation(clerk).press("qtqtybtn"); });
const Scene discount("getcqpri", [](Clerk& clerk) { editingQuotation(clerk).press("cqpribtn"); });
const Scene earlierPrices("lookcqpri", [](Clerk& clerk) { editingQuotation(clerk).press("lookcqpribtn"); });
// Starts from a new quotation instead of the shared editing one.
const Scene severalGoods("qgoodsel", [](Clerk& clerk) { clerk.open("quot").press("newbtn").press("goodsbtn"); });
const Scene quotation("pquot", [](Clerk& clerk) { clerk.open("quot").press("prnbtn"); });
const Scene quotedLines("pdayqc",
                        [](Clerk& clerk) { clerk.open("pdayqc").type("xbeginno", "0113.01.01").key(Qt::Key_Tab); });

const Scene caseHits("lookserve", [](Clerk& clerk) {
    clerk.open("servesfmt").type("xbeginno", "0113.01.01").key(Qt::Key_Tab).press("okbtn");
});
// The case number is read from servitem, so the case opened is sure to have a step in row 0 to
// click. Opening serve without an argument would leave that to whichever case it shows first.
const Scene caseStep("serveform", [](Clerk& clerk) {
    const Value number = clerk.office().store().selectValue("select serveno from servitem order by rid");
    clerk.open("serve", {.arguments = {number}}).clickCell(0, "編輯");
});
const Scene casePaper("pservefmt", [](Clerk& clerk) { clerk.open("serve").press("prnbtn"); });
const Scene cases("pserve", [](Clerk& clerk) { clerk.open("pserve").type("xbeginno", "0113.01.01").key(Qt::Key_Tab); });
const Scene appointmentHits("lookdev", [](Clerk& clerk) {
    clerk.open("devsfmt").type("xbeginno", "0113.01.01").key(Qt::Key_Tab).press("okbtn");
});
// Both ends of the period are typed, so the schedule does not hang on the dates the form proposes
// by itself.
const Scene schedule("ptdevent", [](Clerk& clerk) {
    clerk.open("ptdevent").type("xbeginno", "0113.01.01").type("xendno", "0115.12.31").key(Qt::Key_Tab);
});

const Scene documentHits("lookdoc", [](Clerk& clerk) { clerk.open("docnotefmt").press("okbtn"); });
const Scene document("pdocnote", [](Clerk& clerk) { clerk.open("docnote").press("prnbtn"); });
const Scene faxHits("lookfax", [](Clerk& clerk) {
    clerk.open("faxsfmt").type("xbeginno", "0113.01.01").key(Qt::Key_Tab).press("okbtn");
});
const Scene fax("pfaxbook", [](Clerk& clerk) { clerk.open("faxbook").press("prnbtn"); });

const Scene visitHits("lookrec", [](Clerk& clerk) { clerk.open("recsfmt").press("okbtn"); });

} // namespace
} // namespace nv::gallery
