/*
 * Drives the clerk to the windows for incoming calls, messages and things to do, each scene
 * registered during static initialization under the name of the window it must leave open.
 * Gallery::play runs the steps on an office opened for that scene alone and then looks the window
 * up by that name. Rows and numbers are therefore read from the sample data inside the steps, not
 * when the scenes are registered.
 */
#include "gallery/scene.h"

namespace nv::gallery {
namespace {

void switchCallerIdOn(Clerk& clerk) {
    clerk.office().settings().set(setting::callerIdEdition, "2");
}

// The order by ctmno picks the same customer on each run over the same data. The result is
// dereferenced unchecked, so the sample office must hold at least one customer with a tel1.
Row firstCustomer(Clerk& clerk) {
    return *clerk.office().store().selectFirst("select * from ctm where tel1 <> '' order by ctmno");
}

// The arguments go by position. The number is handed over without its dashes, so a tel1 of
// 02-1234-5678 arrives as 0212345678.
const Scene popUp("opentel1", [](Clerk& clerk) {
    const Row customer = firstCustomer(clerk);
    clerk.open("opentel1", {.arguments = {0, 0, "客戶", customer["ctmno"], customer.text("tel1").remove('-'),
                                          customer["ctmname"], customer["addressc"], customer["attention"]}});
});
const Scene unknownCaller("tunknow", [](Clerk& clerk) { clerk.open("tunknow", {.arguments = {"0912345678", ""}}); });
const Scene message("addmsg", [](Clerk& clerk) {
    const Row customer = firstCustomer(clerk);
    clerk.open("addmsg", {.arguments = {"", "客戶", customer["ctmno"], customer["ctmname"]}});
});
// The setting is written before the customer form opens, so the form already finds it when it is
// built.
const Scene dialGroup("callout", [](Clerk& clerk) {
    switchCallerIdOn(clerk);
    clerk.open("ctm", {.arguments = {firstCustomer(clerk)["ctmno"]}}).press("dialbtn");
});

const Scene messageHandled("newsvevent", [](Clerk& clerk) { clerk.open("registry").clickCell(0, "clsmark"); });
const Scene toDoHandled("newwkmsg", [](Clerk& clerk) { clerk.open("wkregistry").clickCell(0, "okmark"); });
// The customer is taken from a message on record, not from firstCustomer, so that the history has
// at least one entry to show.
const Scene history("looksvev1", [](Clerk& clerk) {
    const Row message = *clerk.office().store().selectFirst("select * from svevent where ctmno <> ''");
    clerk.open("addmsg", {.arguments = {"", "客戶", message["ctmno"], message["ctmname"]}}).press("historybtn");
});

// Where the window is a print form, Gallery::print refuses an empty report, so the number has to
// be one that exists: the lowest in svevent.
const Scene oneMessage("psvevent", [](Clerk& clerk) {
    clerk.open("psvevent", {.arguments = {clerk.office().store().selectValue("select min(tradeno) from svevent")}});
});
const Scene toDoPeriod("pdwkmsg", [](Clerk& clerk) { clerk.open("pdwkmsg").type("xbeginno", "0113.01.01"); });
// A pick list stands at its box; this one lies low in a window in the middle of the desk.
const Scene salespeople("seeksales", [](Clerk& clerk) { clerk.open("pdwkmsg").type("salesno", "").key(Qt::Key_F2); });

const Scene messagesFound("looksvev", [](Clerk& clerk) { clerk.open("svevsfmt").press("okbtn"); });
const Scene toDoItemsFound("lookwkmsg", [](Clerk& clerk) { clerk.open("wkmsgsfmt").press("okbtn"); });

} // namespace
} // namespace nv::gallery
