#include "gallery/scene.h"

namespace nv::gallery {
namespace {

/// The customer address list, drawn beside its layout as the print form's adjustment window opens it.
const Scene designer("nvedit", [](Clerk& clerk) {
    clerk.open("pctm").press("prgsetbtn");
    clerk.window("scr_pctm").choose("layout", "地 址").press("okbtn");
});

const Scene program("nvedit", [](Clerk& clerk) {
    clerk.office().write("prg/Scr_ctm.js", "// 客戶主檔的調整程式\n"
                                           "ooKey.caption = \"客戶基本資料\";\n"
                                           "if (getmark(40, 1) == \"1\")\n"
                                           "    ooKey.cmdmenu1.onoffcmd(\"D0\"); /* 不可刪除 */\n");
    clerk.open("scr_ctm").press("okbtn");
});

} // namespace
} // namespace nv::gallery
