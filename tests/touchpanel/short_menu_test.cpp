/*
 * Covers the short menu's panels and the button that runs a program. Here kindctn lists the menus,
 * goodctn the items and menuctn the tastes that can be put on an order line. Tests sell items,
 * toggle tastes and compare lines, totals and the selected state of the buttons.
 */
#include "touchpanel/shop.h"
#include "touchpanel/widgets/program_button.h"
#include "touchpanel/widgets/short_menu_panels.h"

namespace nv::touch {
namespace {

class ShortMenu : public testing::Test {
protected:
    // The stock must be written before psqlquery is turned on, because Shop::rows writes to the
    // chosen source. Afterwards a panel query sent to the server side would meet a connection that
    // was never opened.
    void SetUp() override {
        shop.rows("tsmenu", "tsmno tsmname showmk", {{"S", "早餐", 1}, {"A", "不顯示", 0}});
        shop.rows("tsmenui", "pkno goodname saleprice cost goodtype nodismk",
                  {{1, "蛋餅", 35, 12, 0, 1}, {2, "元氣套餐", 85, 30, 2}, {3, "豆漿", 20}}, {{"tsmno", "S"}});
        shop.rows("tststg", "tsmno pkno goodname saleprice", {{"S", 2, "漢堡", 55}, {"S", 2, "奶茶", 40}});
        shop.rows("taste", "tasteno taname taprice", {{"T2", "加蛋", 10}, {"T1", "起司", 15}, {"T3", "不要蔥"}});
        // The short menu has no server branch, and there is no server.
        shop.form.till.sources.psqlquery = true;
        panels = new ShortMenuPanels(shop.form.till, shop.form.look, {{3, 1}, {3, 1}, {3, 1}});
        shop.form.setPanels(panels);
        shop.form.show();
        shop.touch({"早餐"});
    }
    // Moving the order to another line does not redraw the taste buttons, so the panels are told
    // separately.
    void goToLine(int key) {
        shop.order.goToLine(key);
        panels->followCurrentLine();
    }
    const Face& face(const QString& caption) { return buttonCaptioned(shop.form, caption).face(); }

    Shop shop;
    ShortMenuPanels* panels = nullptr;
};

TEST_F(ShortMenu, ListsByNameAndSellsASetMealWithItsComponents) {
    EXPECT_EQ(captions(shop.form, "kindctn"), QStringList{"早餐"});
    // The order follows neither pkno nor code points, which would put 蛋餅 before 豆漿; 蛋餅 is on the
    // next page.
    EXPECT_EQ(captions(shop.form, "goodctn"), (QStringList{"元氣套餐", "豆漿"}));
    EXPECT_EQ(face("元氣套餐").gprice, "NT$85");
    // New keys continue from these counters: lines from 21 and groups from 8. The set meal and its
    // components share bpkno 8.
    shop.order.outp_v.set("imaxno", 20).set("bmaxno", 7).set("taxrate", 10);
    shop.order.boxes.invoiceKind = "三聯";
    shop.touch({"元氣套餐"});
    turn(shop.form, "goodctn", Turn::Next);
    shop.touch({"蛋餅"});
    EXPECT_EQ(shop.lines("line_no pkno bpkno goodname2 okind saleprice listprice cost notdis tsgno mkdname"),
              (QStringList{"1|21|8|元氣套餐||85|0|30|0|2|早餐", "2|22|8|-漢堡|附|0|55|0|0|2|早餐",
                           "3|23|8|-奶茶|附|0|40|0|0|2|早餐", "4|24|9|蛋餅||35|0|12|1|1|早餐"}));
    const OrderBoxes& boxes = shop.order.boxes;
    // Components are left out of the item count. The total is 85 + 35 plus 10% tax: 132.
    EXPECT_EQ((Values{boxes.name, boxes.itemCount, boxes.lineCount, boxes.total}), (Values{"蛋餅", 2, 0, 132}));
}

TEST_F(ShortMenu, ThePromotionPriceNeedsBothDates) {
    const Date today(2025, 6, 16);
    // A rule for today alone gives 15, so both end dates are included. If either date is missing,
    // or the period lies ahead, the price stays 20.
    for (const auto& [from, to] :
         {std::pair{today, today}, {Date(), today}, {today, Date()}, {today.addDays(1), today.addDays(2)}}) {
        // This goes to the local source directly, since the chosen one is now the server.
        shop.local.update("tsmenui", {}, {{"probdate", from}, {"proedate", to}, {"proprice", 15}});
        shop.touch({"豆漿"});
    }
    EXPECT_EQ(shop.lines("saleprice"), (QStringList{"15", "20", "20", "20"}));
}

TEST_F(ShortMenu, TastesGoOnAndOffAndSurvivePaging) {
    shop.touch({"加蛋"});
    EXPECT_FALSE(face("加蛋").pselect) << "no line to put it on";
    shop.touch({"豆漿", "加蛋", "起司"});
    // omemo holds a comma and the taste number padded to ten characters, in the order touched,
    // while rem puts the latest first. The price is 20 + 10 + 15.
    EXPECT_EQ(shop.lines("omemo rem oaddpri saleprice"), QStringList{",T2        ,T1        |起司,加蛋|25|45"});
    turn(shop.form, "menuctn", Turn::Next);
    EXPECT_FALSE(face("不要蔥").pselect);
    turn(shop.form, "menuctn", Turn::Back);
    EXPECT_TRUE(face("起司").pselect);
    // A second touch takes a taste off, and once both are gone the text, surcharge and price are
    // back where they began.
    shop.touch({"起司", "加蛋"});
    EXPECT_EQ(shop.lines("omemo rem oaddpri saleprice"), QStringList{"||0|20"});
    EXPECT_EQ(shop.order.boxes.total, 20);
    EXPECT_EQ(shop.form.pactiverow, 1);
}

TEST_F(ShortMenu, ASetMealCarriesItsOwnTastesAndThoseOfItsComponents) {
    // After the sale the last component is current, so 加蛋 goes on 奶茶. The order then moves to the
    // set meal itself, which takes the next taste.
    shop.touch({"元氣套餐", "加蛋"});
    EXPECT_EQ(shop.order.opitem_v.current().text("goodname2"), "元氣套餐");
    shop.touch({"起司"});
    // Components stay at 0 and their surcharges go to the set meal: 85 + 10 + 15 = 110. Another 10
    // on 漢堡 makes 120.
    EXPECT_EQ(shop.lines("rem saleprice"), (QStringList{"起司|110", "|0", "加蛋|0"}));
    goToLine(2);
    EXPECT_FALSE(face("起司").pselect);
    shop.touch({"加蛋"});
    EXPECT_EQ(shop.lines("oaddpri saleprice"), (QStringList{"35|120", "10|0", "10|0"}));
    EXPECT_EQ(shop.order.boxes.total, 120);
}

TEST_F(ShortMenu, EnglishModeUsesTheHostsMarks) {
    shop.switchOn({setting::english, panel::ownCurrency});
    shop.form.till.variables = {.xAttachname = "Attach", .xDiscountname = "Off", .xService = "Service"};
    shop.order.appendLine().set("goodname2", "Service").set("tradeqty", 1).set("saleprice", 25);
    shop.order.appendLine().set("okind", "Off").set("tradeqty", 1).set("saleprice", -20);
    shop.order.outp_v.set("taxrate", 10);
    shop.order.boxes.invoiceKind = "Plus_tax";
    // 早餐 is touched again because SetUp drew the panels before the switches were changed.
    shop.touch({"早餐", "元氣套餐", "加蛋"});
    EXPECT_EQ(shop.lines("okind saleprice").mid(2), (QStringList{"|95", "Attach|0", "Attach|0"}));
    const OrderBoxes& boxes = shop.order.boxes;
    // Service, discount and attached lines are not counted as items. The total is 25 - 20 + 95
    // plus 10% tax: 110.
    EXPECT_EQ((Values{boxes.itemCount, boxes.discounts, boxes.total}), (Values{1, -20, 110}));
    EXPECT_EQ(face("豆漿").gprice + face("豆漿").look.fontName, "$20Arial");
    EXPECT_EQ(panels->findChild<QAbstractButton*>("nextbtn")->text(), "PgDn");
}

// The program is looked up at each click, so the same button works once the file is there. The
// file name is in lower case, while the message keeps the button's spelling. A program that breaks
// off halfway gives the same message as a missing one, after whatever it had already shown.
TEST(ProgramButton, RunsTheProgramNamedAfterIt) {
    test::Office office;
    ProgramButton button(office.station(), "Command1");
    const QString failed = "程式檔Command1_click未建立,請先建立!";
    button.click();
    EXPECT_EQ(office.messages(), QStringList{failed});
    office.write("prg/command1_click.js", "msgbox('S 開錢箱')");
    button.click();
    EXPECT_EQ(office.messages(), QStringList{"開錢箱"});
    office.write("prg/command1_click.js", "msgbox('S 開錢箱'); noSuchProcedure()");
    button.click();
    EXPECT_EQ(office.messages(), (QStringList{"開錢箱", failed}));
}

} // namespace
} // namespace nv::touch
