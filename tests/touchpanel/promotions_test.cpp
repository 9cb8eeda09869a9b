/*
 * Prices items under five kinds of promotion: timed sale, timed promotion, add-on, full amount and
 * bundle, held in the tables promotion3, 1, 2, 4 and 5. A test writes rules into the source of its
 * branch, replaces the form's dialogs with lambdas, touches items and compares the order lines.
 * The column gnote15 carries state from one item to the next: lines marked Y have been used by an
 * add-on or bundle and no longer count towards another.
 */
#include "touchpanel/sample_menu.h"

namespace nv::touch {
namespace {

class PromotionsTest : public InBothBranches {
protected:
    void SetUp() override {
        stockMenu(shop);
        openMenu(shop);
        shop.switchOn({panel::timedSale, panel::timedPromotion, panel::quantityPromotion, panel::fullAmountPromotion,
                       panel::bundlePromotion});
        shop.touch({"主餐"});
    }
    /// A rule for 排骨飯, at 120.
    void rule(const QString& table, const QString& fields, const Values& values) {
        // The key A and 21 is 排骨飯 in the stocked menu, so these rules never touch other items.
        // Dates and hours cover June unless a test updates the rows afterwards.
        shop.rows(table, fields, {values}, allJune({{"tsmno", "A"}, {"gpkno", 21}}));
    }
    /// What one 排骨飯 costs on an empty order, or the message that refuses it.
    QString priceNow() {
        // Clearing the lines keeps earlier items from counting towards a promotion. A refused item
        // adds no line, so the result is then the message alone.
        shop.order.opitem_v.clear();
        shop.touch({"排骨飯"});
        return (shop.lines("saleprice") + shop.messages()).join(' ');
    }
    void takeEverything() {
        shop.form.inAddOnForm = [](AddOnOffer&) { return true; };
        shop.form.inBundleDialog = [](const QString&, Cursor& rows) { rows.setAll("chkmark", 1); };
    }
};
RUN_IN_BOTH_BRANCHES(PromotionsTest);

TEST_P(PromotionsTest, TheFiveApplyInOrder) {
    // These two are sold before any rule exists, so they stay at 120 and only the third item meets
    // the promotions.
    shop.touch({"排骨飯", "排骨飯"});
    rule("promotion3", "promprice", {100});
    rule("promotion1", "promdis", {90});
    rule("promotion2", "tradeqty tradeqty2 tsmno2 gpkno2 promdis", {2, 1, "A", 13, 50});
    // Only with the add-on does the rest of the order, 240 + 23, reach this amount.
    rule("promotion4", "dstype setamo promdis", {2, 263, 85});
    rule("promotion5", "promno tradeqty tradeqty2 tsmno2 gpkno2 promprice", {"B1", 2, 1, "A", 11, 10});
    takeEverything();
    shop.touch({"排骨飯"});
    // 100, 90% of it, 85% of that: 76.5. The add-on has used up the two lines that could have earned the bundle.
    EXPECT_EQ(shop.lines("line_no pkno bpkno goodname2 tskno tsgno saleprice cost okind gnote15"),
              (QStringList{"1|1|1|排骨飯|2|21|120|50||Y", "2|2|2|排骨飯|2|21|120|50||Y", "3|3|3|排骨飯|2|21|77|50|促|Y",
                           "4|4|4|蛋糕|1|13|23|17|促|Y"}));
    // 120 + 120 + 77 + 23, where 23 is the cake's 45 at 50%, or 22.5, rounded up.
    EXPECT_EQ(shop.order.boxes.total, 340);

    // With the marks wiped the earlier lines count again, and without an add-on form to take them
    // they earn the bundle: 紅茶 at 10. The total grows by 77 + 10 to 427.
    shop.order.opitem_v.setAll("gnote15", "");
    shop.form.inAddOnForm = nullptr;
    shop.touch({"排骨飯"});
    EXPECT_EQ(shop.lines("line_no goodname2 saleprice okind").mid(4), (QStringList{"5|排骨飯|77|促", "6|紅茶|10|促"}));
    EXPECT_EQ(shop.order.boxes.total, 427);
}

TEST_P(PromotionsTest, ATimedSaleHoldsToTheMinuteAndNeverAcrossMidnight) {
    rule("promotion3", "promdis", {50});
    shop.source().update("promotion3", {}, {{"beghour", 11}, {"endhour", 14}, {"endmin", 0}});
    const QString refused = "此商品為限時銷售";
    // The end minute is included to its last second: 14:00:59 still sells at 60 and 14:01 does
    // not. Days 1 and 30 show that both end dates are included.
    for (const auto& [hour, minute, day, expected] : std::vector<std::tuple<int, int, int, QString>>{
             {10, 59, 16, refused}, {11, 0, 1, "60"}, {14, 0, 30, "60"}, {14, 1, 16, refused}}) {
        shop.setTime(hour, minute, 59, day);
        EXPECT_EQ(priceNow(), expected) << hour << ':' << minute;
    }
    // Noon lies within the hours, so it is the date alone that refuses the item here.
    shop.setClock({QDate(2025, 7, 1), QTime(12, 0)});
    EXPECT_EQ(priceNow(), refused);
    // A window from 22 to 2 does not wrap round midnight, so even 23:00 is refused.
    shop.source().update("promotion3", {}, {{"beghour", 22}, {"endhour", 2}});
    shop.setTime(23, 0);
    EXPECT_EQ(priceNow(), refused);
}

TEST_P(PromotionsTest, DaysAndHolidays) {
    shop.rows("holitem", "holdate", {{Date(2025, 6, 23)}, {Date(2025, 6, 24)}});
    // The server's holiday dates get a time of day here, and must still match the calendar day.
    if (GetParam() == Branch::Server)
        shop.tamper("UPDATE %1 SET holdate = date(holdate) || ' 08:00:00'", "holitem");
    const QString no = "此商品為限時促銷";
    // On an ordinary Monday and Tuesday, and on a Monday and Tuesday that are holidays.
    const std::vector<std::pair<QString, QStringList>> cases{{"day1", {"96", "120", "96", "120"}},
                                                             {"day1 day8", {"96", "120", "120", "120"}},
                                                             {"day1 day9", {"96", "120", "96", "96"}},
                                                             {"day1 day8 day9", {"96", "120", "120", "120"}},
                                                             {"day8", {"120", "120", "120", "120"}},
                                                             {"day2 day10", {no, "96", no, "96"}},
                                                             {"day10", {no, no, no, no}}};
    for (const auto& [days, expected] : cases) {
        shop.source().remove("promotion1", {});
        // Parentheses matter: this makes one 1 for each day column, and the 80 added next belongs
        // to promdis. Braces would make a list of two values.
        Values values(days.split(' ').size(), 1);
        values.push_back(80);
        rule("promotion1", days + " promdis", values);
        QStringList prices;
        for (const int day : {16, 17, 23, 24}) {
            shop.setTime(12, 0, 0, day);
            prices << priceNow();
        }
        EXPECT_EQ(prices, expected) << days.toStdString();
    }
}

TEST_P(PromotionsTest, APromotionPricesTheChosenSizeAndDropsTheCustomersRate) {
    shop.rows("promotion1", "gsize promdis", {{"特大", 10}, {"大杯", 80}}, allJune({{"tsmno", "A"}, {"gpkno", 12}}));
    shop.widenOfficeTables();
    shop.rows("ctm", "ctmno discrate", {{"C1", 90}});
    shop.order.boxes.customer = "C1";
    shop.switchOn({panel::customerDiscount});
    shop.touch({"飲料"});
    for (const char* size : {"大杯", "中杯"}) {
        shop.form.inOptionWindow = [=](OptionWindow& window) {
            return touchButtons(window, {size, "加料", "珍珠"}), true;
        };
        shop.touch({"奶茶"});
    }
    // 大杯 is 80, at 80% makes 64, and the 5 for 珍珠 is added undiscounted: 69. The customer's 90% is
    // not applied on top. 中杯 has no rule and no price of its own, so it starts from the item's 60
    // and does get the customer's rate.
    EXPECT_EQ(shop.lines("saleprice2 saleprice okind"), (QStringList{"64|69|促", "60|59|"}));
}

TEST_P(PromotionsTest, BuyingMoreOffersMoreAddOns) {
    rule("promotion2", "tradeqty tradeqty2 tsmno2 gpkno2 promprice", {2, 3, "A", 11, 5});
    QStringList offers;
    shop.form.inAddOnForm = [&](AddOnOffer& offer) {
        offers << QString("%1 %2 %3/%4")
                      .arg(offer.lcMgoodname, offer.lcRet_goodname, offer.lnMaxqty.toString(),
                           offer.lnTot_tsqty.toString());
        offer.lnRet_gqty = offer.lnMaxqty;
        return offer.lnTot_tsqty == 4;
    };
    shop.touch(QStringList(5, "排骨飯"));
    // The limit is the whole multiples of 2 bought, times 3: 2 and 3 items allow 3, and 4 allow 6.
    // Only the offer at 4 is accepted. That uses up the four lines, so the fifth item counts as
    // one and brings no offer.
    EXPECT_EQ(offers, (QStringList{"排骨飯 紅茶 3/2", "排骨飯 紅茶 3/3", "排骨飯 紅茶 6/4"}));
    EXPECT_EQ(shop.lines("goodno tradeqty saleprice gnote15").mid(3),
              (QStringList{"|1|120|Y", "TEA|6|5|Y", "|1|120|"}));
}

// The second item sees only 120 besides itself, and so does the third, because the cancelled line
// is left out. The fourth sees 240 and gets 99. The dstype 1 rule, which would give a price of 1,
// must not apply here.
TEST_P(PromotionsTest, TheFullAmountLeavesOutTheItemAndCancelledLines) {
    rule("promotion4", "dstype setamo promprice", {1, 1, 1});
    rule("promotion4", "dstype setamo promprice", {2, 240, 99});
    shop.touch({"排骨飯", "排骨飯"});
    shop.order.opitem_v.current().set("okind", mark::cancelled);
    shop.touch({"排骨飯", "排骨飯"});
    EXPECT_EQ(shop.lines("saleprice"), (QStringList{"120", "120", "120", "99"}));
}

TEST_P(PromotionsTest, ABundleTakesTheRowsAsTheDialogLeavesThem) {
    const FieldValues ofFamilyMeal = allJune({{"tsmno", "A"}, {"gpkno", 22}, {"promno", "B1"}, {"tradeqty", 1}});
    // Rows are stored against their line_no, so the dialog's order has to come from sorting.
    shop.rows("promotion5", "line_no tsmno2 gpkno2 tradeqty2 promdis",
              {{3, "A", 12, 1, 50}, {2, "A", 11, 2, 40}, {1, "A", 13, 1, 50}}, ofFamilyMeal);
    shop.form.inOptionWindow = [](OptionWindow& window) { return touchButtons(window, {"薯條"}), true; };
    shop.form.inBundleDialog = [](const QString& name, Cursor& rows) {
        EXPECT_EQ(name, "全家餐");
        // The dialog starts from the menu's prices: 紅茶 shows 25, not the 30 in goods, and 40% of
        // it is 10.
        EXPECT_EQ(textsOf(rows, "goodname2 saleprice promprice selqty"),
                  (QStringList{"蛋糕|45|23|1", "紅茶|25|10|2", "奶茶|60|30|1"}));
        rows.at(0).set("chkmark", 1);
        rows.at(1).set("chkmark", 1).set("selqty", 3).set("promprice", 7).set("goodname2", "冰紅茶");
    };
    shop.touch({"全家餐"});
    // The unticked 奶茶 is dropped, while the changed quantity, price and name of 紅茶 reach the
    // order. The option 薯條 comes after the bundle's lines but keeps bpkno 1, which ties it to 全家餐.
    EXPECT_EQ(
        shop.lines("line_no pkno bpkno goodname2 tradeqty saleprice cost gnote15"),
        (QStringList{"1|1|1|全家餐|1|300|130|Y", "2|2|2|蛋糕|1|23|17|", "3|3|3|冰紅茶|3|7|9|", "4|4|1|-薯條|1|0|0|"}));
}

// The add-on and bundle rules would both apply to this item, so the test shows that a refusal
// comes before either leaves a line or a mark. The refused item has still used key 2, so the next
// key is 3.
TEST_P(PromotionsTest, ARefusedItemLeavesNothingButSpentKeys) {
    shop.touch({"排骨飯"});
    rule("promotion1", "day10", {1});
    rule("promotion2", "tradeqty tradeqty2 tsmno2 gpkno2", {1, 1, "A", 13});
    rule("promotion5", "promno tradeqty tradeqty2 tsmno2 gpkno2", {"B1", 1, 1, "A", 11});
    shop.source().update("tsmmg", {}, {{"kbmark", 1}});
    takeEverything();
    shop.touch({"排骨飯"});
    EXPECT_EQ(shop.messages(), QStringList{"此商品為限時促銷"});
    EXPECT_EQ(shop.lines("pkno gnote15"), QStringList{"1|"});
    EXPECT_EQ(shop.order.boxes.total, 120);
    EXPECT_EQ(shop.form.calls, QStringList());
    EXPECT_EQ(shop.order.takeLineKey(), 3);
}

} // namespace
} // namespace nv::touch
