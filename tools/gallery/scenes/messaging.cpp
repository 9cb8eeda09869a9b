/*
 * Fills the recipient lists of the mail, text message and dunning windows by running their query.
 */
#include "gallery/scene.h"

namespace nv::gallery {
namespace {

void listed(Clerk& clerk, const QString& window) {
    // The query must come first, as it supplies the rows. Clicking rows 0 and 2 takes at least
    // three and leaves the one between untouched.
    clerk.open(window).press("querybtn").clickCell(0, "sendmark").clickCell(2, "sendmark");
}

const Scene mail("mailctm", [](Clerk& clerk) { listed(clerk, "mailctm"); });
const Scene sms("smsgctm", [](Clerk& clerk) { listed(clerk, "smsgctm"); });
const Scene dunning("debtmsg",
                    [](Clerk& clerk) { clerk.open("debtmsg").type("prefix", "#ctmname#您好").press("querybtn"); });

} // namespace
} // namespace nv::gallery
