/*
 * Stocks the menu that the panel and promotion tests share, and opens it on the form. The rows go
 * through Shop::rows into the source of the shop's branch, so the same stock serves both. Values
 * differ on purpose between tables, and tests rely on the exact numbers.
 */
#include "touchpanel/sample_menu.h"

namespace nv::touch {

void stockMenu(Shop& shop) {
    const FieldValues inMenu{{"tsmno", "A"}};
    shop.rows("tsmenu", "tsmno tsmname", {{"A", "午餐"}});
    // Stored with line_no 2 first, so a panel that skips sorting shows the categories the wrong
    // way round.
    shop.rows("tsmmk", "pkno mkdname line_no", {{2, "主餐", 2}, {1, "飲料", 1}}, inMenu);
    // Rows may stop short of the field list; 紅茶 gives nothing for the last four fields.
    shop.rows("tsmmg", "kpkno pkno line_no goodno goodname2 listprice cost sizeqty tstqty pakmark pakqty",
              {{1, 11, 1, "TEA", "紅茶", 25, 8},
               {1, 12, 2, "", "奶茶", 60, 20, 2, 2},
               {1, 13, 3, "CAKE", "蛋糕", 45, 0},
               {2, 21, 1, "", "排骨飯", 120, 50},
               {2, 22, 2, "", "全家餐", 300, 130, 0, 0, 1, 2}},
              inMenu);
    // Names, prices and costs differ from the menu's, so a test can tell which table a value came
    // from. The cake's price of 0 covers the fallback to the menu's 45.
    shop.rows("goods", "goodno goodname listprice cost scost",
              {{"TEA", "錫蘭紅茶", 30, 9, 10}, {"CAKE", "蛋糕", 0, 17, 18}});

    const FieldValues ofMilkTea{{"tsmno", "A"}, {"kpkno", 1}, {"gpkno", 12}};
    // 中杯 has price 0, so it sells at the item's own 60.
    shop.rows("tsmmgs", "pkno line_no sizename listprice", {{1, 1, "中杯", 0}, {2, 2, "大杯", 80}}, ofMilkTea);
    shop.rows("tsmmgt", "gtstno line_no", {{"SUGAR", 1}, {"TOP", 2}}, ofMilkTea);
    shop.rows("tstst", "gtstno gtstname", {{"SUGAR", "甜度"}, {"TOP", "加料"}});
    shop.rows("tststm", "gtstno pkno line_no tstname addprice oneflag maxflag",
              {{"SUGAR", 1, 1, "半糖", 0, 1},
               {"SUGAR", 2, 2, "無糖", 0, 1},
               {"TOP", 1, 1, "珍珠", 5, 0, 2},
               {"TOP", 2, 2, "布丁", "10.4"_dec, 0, 2},
               {"TOP", 3, 3, "椰果", 5, 0, 2}});

    shop.rows("tsmmgp", "gtstno line_no pkname", {{"SIDE", 1, "副餐"}, {"DRINK", 2, "附飲"}},
              {{"tsmno", "A"}, {"kpkno", 2}, {"gpkno", 22}});
    shop.rows("tststg", "gtstno addmark", {{"SIDE", 1}, {"DRINK", 0}});
    shop.rows("tststgi", "gtstno pkno line_no pkgoodname goodno addprice qtyflag",
              {{"SIDE", 1, 1, "雞塊", "NUGGET", 10, 1},
               {"SIDE", 2, 2, "薯條", "FRIES"},
               {"DRINK", 1, 1, "可樂", "COLA", 5, 1}});
}

// Only the goods panel's shape varies; the other two stay 3 by 1, which leaves room for two
// captions once paging keys are needed.
void openMenu(Shop& shop, PanelShape items) {
    shop.form.setPanels(new MenuPanels(shop.form.till, shop.form.look, {{3, 1}, {3, 1}, items}));
    shop.form.show();
    shop.touch({"午餐"});
}

} // namespace nv::touch
