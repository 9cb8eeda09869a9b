/*
 * Brings up the voucher search results, the voucher slip and the receipt form, each with data to
 * show.
 */
#include "gallery/scene.h"

namespace nv::gallery {
namespace {

const Scene results("lookcash",
                    [](Clerk& clerk) { clerk.open("cashsfmt").type("xbeginno", "0114.05.01").press("okbtn"); });
const Scene slip("pcashfmt", [](Clerk& clerk) { clerk.open("cash").press("prnbtn"); });
// The number comes from a voucher line that names a customer, and Tab leaves the box so that the
// form takes in what was typed.
const Scene receipts("pchksign", [](Clerk& clerk) {
    const Value number = clerk.office().store().selectValue("select tradeno from cashi where ctmno <> ''");
    clerk.open("pchksign").type("tradeno", number.text()).key(Qt::Key_Tab);
});

} // namespace
} // namespace nv::gallery
