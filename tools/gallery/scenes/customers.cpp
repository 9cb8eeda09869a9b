/*
 * Reaches the windows behind the customer form, its searches and its label printing. The detail
 * windows open from a customer in editing, and that customer is chosen by the table the window
 * shows, so that its list is not empty.
 */
#include "gallery/scene.h"

namespace nv::gallery {
namespace {

/// The customer form, editing a customer who has rows in `table`.
test::Window editing(Clerk& clerk, const QString& table) {
    // The first row by rid names the customer. With ctmritem, for example, it is the customer of
    // the oldest-numbered row there; with ctm itself it is simply the first customer.
    const Value code = clerk.office().store().selectValue("select ctmno from " + table + " order by rid");
    return clerk.open("ctm", {.arguments = {code}}).press("editbtn");
}

const Scene memberships("ctmitem", [](Clerk& clerk) { editing(clerk, "ctmitem").click("會籍資料"); });
const Scene contactPersons("ctmcitem", [](Clerk& clerk) { editing(clerk, "ctmcitem").click("聯絡資料"); });
const Scene negotiations("ctmritem", [](Clerk& clerk) { editing(clerk, "ctmritem").click("洽談記錄"); });
const Scene products("ctmsitem", [](Clerk& clerk) { editing(clerk, "ctmsitem").click("推銷產品"); });
const Scene remarks("ctmrec_rem", [](Clerk& clerk) { editing(clerk, "ctmritem").click("洽談備註"); });
// Passing ctm asks for no detail rows, as any customer will do here.
const Scene customFields("ctmsetff", [](Clerk& clerk) { editing(clerk, "ctm").click("專屬欄位"); });
// Two windows deep: the list opens from the customer form, and a click in its first row opens the
// details. The list is fetched by name because the click returns to the customer form's window,
// not to it.
const Scene details("recform_uv", [](Clerk& clerk) {
    editing(clerk, "ctmritem").click("洽談記錄");
    clerk.window("ctmritem").clickCell(0, "詳細內容");
});
// Opens the window directly instead of by a click, handing it the customer form's own cursor and
// the form as opener. Both are pointers into that form, so it has to stay open as long as this
// window does.
const Scene visitDetails("recform", [](Clerk& clerk) {
    stdforms& form = editing(clerk, "ctmritem").form();
    clerk.open("recform", {.rows = &form.cursor("ctmritem_uv"), .opener = &form});
});
const Scene description("editdesc", [](Clerk& clerk) {
    clerk.open("editdesc", {.arguments = {3, "含三腳架與收納袋,保固一年。", "AV-101"}});
});

// Part of a name is enough: the typed text is meant to match several sample customers, and leaving
// the box with Tab sets off the lookup.
const Scene similarNames("lookctm2", [](Clerk& clerk) {
    clerk.open("ctm").press("newbtn").type("ctmname", "公司").key(Qt::Key_Tab);
});
const Scene hits("lookctm", [](Clerk& clerk) { clerk.open("ctmsfmt").press("okbtn"); });
const Scene captions("lookudf", [](Clerk& clerk) { clerk.open("ctmsfmt").press("scmdbtn3"); });
const Scene templates("lookcap", [](Clerk& clerk) { clerk.open("capsfmt").press("okbtn"); });
// The preview button leads first to the window for ticking customers, which is the one pictured
// here; Gallery::print presses on through such a window when it prints.
const Scene ticks("ctmcho", [](Clerk& clerk) { clerk.open("pctm").press("prvbtn"); });
const Scene labelCopies("plabbroc", [](Clerk& clerk) { clerk.open("plabelc").press("prvbtn"); });
const Scene prospectLabelCopies("plabbrocc", [](Clerk& clerk) { clerk.open("plabelp").press("prvbtn"); });
const Scene counties("seekcity1", [](Clerk& clerk) { clerk.open("getaddr").press("countybtn"); });

} // namespace
} // namespace nv::gallery
