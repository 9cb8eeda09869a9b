/*
 * Opens the goods form's further windows, its photos and the searches for goods and ceremonies.
 * Some need the form in editing, which editingGoods sees to, while others are reached from the
 * form as it opens.
 */
#include "gallery/scene.h"

namespace nv::gallery {
namespace {

test::Window editingGoods(Clerk& clerk) {
    return clerk.open("goods").press("editbtn");
}

const Scene moreFields("goodsn", [](Clerk& clerk) { editingGoods(clerk).click("其他資料"); });
const Scene goodsFields("goodssetff", [](Clerk& clerk) { editingGoods(clerk).click("專屬欄位"); });
const Scene photos("showphoto", [](Clerk& clerk) { editingGoods(clerk).click("照片"); });
// The enlarged picture opens from the photo window, not from the goods form, so that window has to
// be opened first and then fetched by its name.
const Scene enlarged("photo_big", [](Clerk& clerk) {
    editingGoods(clerk).click("照片");
    clerk.window("showphoto").doubleClick("getimage2");
});
// Double-clicks the picture on the goods form itself, with no editing needed.
const Scene mainPhoto("goodspg", [](Clerk& clerk) { clerk.open("goods").doubleClick("getimage1"); });
const Scene goodsHits("lookgoods", [](Clerk& clerk) { clerk.open("goodsfmt").press("okbtn"); });
const Scene goodsTemplates("lookgcap", [](Clerk& clerk) { clerk.open("goodscapsfmt").press("okbtn"); });

const Scene ceremonies("lookmpack",
                       [](Clerk& clerk) { clerk.open("mpacksfmt").type("xbeginno", "0100.01.01").press("okbtn"); });

} // namespace
} // namespace nv::gallery
