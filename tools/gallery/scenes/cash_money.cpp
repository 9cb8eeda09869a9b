/*
 * Reaches the result lists, slips and pick windows of charges, payments and rentals through the
 * buttons a clerk would press, so each scene also exercises the way from the opening window to the
 * one in its name.
 */
#include "gallery/scene.h"

namespace nv::gallery {
namespace {

// The early start date widens the search, so that the list comes up with rows from the sample
// data.
void searchFrom(Clerk& clerk, const QString& dialog) {
    clerk.open(dialog).type("xbeginno", "0100.01.01").press("okbtn");
}

const Scene charges("lookcharge", [](Clerk& clerk) { clerk.open("chargesfmt").press("okbtn"); });
const Scene payments("lookpaycha", [](Clerk& clerk) { clerk.open("paychasfmt").press("okbtn"); });
const Scene rentals("lookborrow", [](Clerk& clerk) { searchFrom(clerk, "borrowsfmt"); });
const Scene returns("lookretbor", [](Clerk& clerk) { searchFrom(clerk, "retborsfmt"); });
// The cheque button is pressed only after the payment is put into editing.
const Scene cheque("cashckin", [](Clerk& clerk) { clerk.open("paycharge").press("editbtn").press("chkbtn"); });
const Scene chargeSlip("pcharge", [](Clerk& clerk) { clerk.open("charge").press("prnbtn"); });
const Scene rentalSlip("pborrow", [](Clerk& clerk) { clerk.open("borrow").press("prnbtn"); });
const Scene returnSlip("pretbor", [](Clerk& clerk) { clerk.open("retbor").press("prnbtn"); });
// Editing comes first here too; the double click on the first line's tradeno is what brings up the
// pick window.
const Scene openLines("seekchargei",
                      [](Clerk& clerk) { clerk.open("paycharge").press("editbtn").doubleClickCell(0, "tradeno"); });

} // namespace
} // namespace nv::gallery
