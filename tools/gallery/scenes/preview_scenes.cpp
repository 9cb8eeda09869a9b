/*
 * Lays out the charges as a document grouped by ctmno and shows it in one of two preview windows;
 * the third scene goes on to press a button there.
 */
#include "classes/preview/preview.h"
#include "gallery/scene.h"

namespace nv::gallery {
namespace {

void openOnCharges(Clerk& clerk, const QString& window) {
    const Report charges{"charges", clerk.office().store().select("select * from chargei order by ctmno, exdate")};
    // The window is given a pointer to this document, so it has to outlive the call.
    static report::Document document;
    document = *layOut(clerk.office().station(), charges, R"(use grouped-list
title "會員應收明細表"
group ctmno
column "收費單號" tradeno
column "預計收款日" exdate
column "應收" amount money sum
column "已收" payamo money sum)");
    clerk.open(window, {.details = Previewed{charges.layout, &document}});
}

const Scene plain("preview", [](Clerk& clerk) { openOnCharges(clerk, "preview"); });
const Scene converting("nvpreview", [](Clerk& clerk) { openOnCharges(clerk, "nvpreview"); });
const Scene options("frmoptions", [](Clerk& clerk) {
    openOnCharges(clerk, "nvpreview");
    clerk.window("nvpreview").press("Command5");
});

} // namespace
} // namespace nv::gallery
