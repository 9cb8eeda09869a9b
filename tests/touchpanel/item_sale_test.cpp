#include "touchpanel/sample_menu.h"

namespace nv::touch {
namespace {

class ItemSaleTest : public InBothBranches {
protected:
    void SetUp() override {
        stockMenu(shop);
        openMenu(shop);
    }
    void willChoose(const QStringList& captions, int quantity = 1, bool confirmed = true) {
        // The window opens at a later touch, when this call has long returned, so the captions,
        // quantity and answer are captured by value.
        shop.form.inOptionWindow = [=](OptionWindow& window) {
            window.quantity = quantity;
            touchButtons(window, captions);
            return confirmed;
        };
    }
    void change(int item, const FieldValues& changes) { shop.source().update("tsmmg", {{"pkno", item}}, changes); }

    // The shop is a member of the base class and so exists before this reference is bound.
    OrderBoxes& boxes = shop.order.boxes;
};
RUN_IN_BOTH_BRANCHES(ItemSaleTest);

TEST_P(ItemSaleTest, SizeAndSeasoningsMakeTheLine) {
    // A second size or sugar replaces the first, while toppings add up until the third is refused.
    // The price is 80 for the large cup plus 15.4 for two toppings. The remark lists the toppings
    // in the menu's order and not as touched.
    willChoose({"中杯", "大杯", "半糖", "無糖", "加料", "布丁", "珍珠", "椰果"});
    shop.touch({"奶茶"});
    EXPECT_EQ(shop.messages(), QStringList{"最多只能選2項"});
    EXPECT_EQ(
        shop.lines("line_no pkno bpkno tsmno tskno tsgno goodname2 tradeqty saleprice2 oaddpri saleprice cost rem"),
        QStringList{"1|1|1|A|1|12|奶茶|1|80|15.4|95.4|20|大杯/無糖,珍珠(+5),布丁(+10)"});
    EXPECT_EQ(shop.lines("smemo omemo"), QStringList{"         2|,SUGAR                        2"
                                                     ",TOP                          2,TOP                          1"});

    // Touching the same button twice takes the choice off again: no size stands in the first
    // remark, no sugar in the second. The total is 95.4 + 60 + 60, rounded to 215.
    willChoose({"大杯", "大杯", "半糖"});
    shop.touch({"奶茶"});
    willChoose({"中杯", "半糖", "半糖"});
    shop.touch({"奶茶"});
    EXPECT_EQ(shop.lines("saleprice rem").mid(1), (QStringList{"60|/半糖", "60|中杯"}));
    EXPECT_EQ(boxes.total, 215);
    EXPECT_EQ(shop.form.pactiverow, 3);
}

TEST_P(ItemSaleTest, ChoicesSurvivePagingAndLimitsCountTheWholeGroup) {
    // The added options spill over to a second page. The limit must count choices on the page that
    // is not shown, or topping 8 would be accepted as a third.
    for (int key = 3; key <= 8; ++key) {
        if (key > 3)
            shop.rows("tststm", "gtstno pkno line_no tstname maxflag", {{"TOP", key, key, QString::number(key), 2}});
        shop.rows("tststm", "gtstno pkno line_no tstname oneflag",
                  {{"SUGAR", key, key, "糖" + QString::number(key), 1}});
    }
    shop.source().update("tststm", {{"tstname", "布丁"}}, {{"maxflag", 1}});
    shop.form.inOptionWindow = [](OptionWindow& window) {
        // Taking an option off is never refused, not even while its group holds as many as it allows.
        touchButtons(window, {"加料", "布丁", "珍珠", "布丁", "椰果"});
        turn(window, "menuctnoi", Turn::Next);
        touchButtons(window, {"8"});
        turn(window, "menuctnoi", Turn::Back);
        EXPECT_TRUE(buttonCaptioned(window, "珍珠").face().pselect);
        EXPECT_FALSE(buttonCaptioned(window, "布丁").face().pselect);
        touchButtons(window, {"甜度"});
        EXPECT_FALSE(buttonCaptioned(window, "半糖").face().pselect) << "same key in another group";
        touchButtons(window, {"半糖"});
        turn(window, "menuctnoi", Turn::Next);
        touchButtons(window, {"糖8"});
        turn(window, "menuctnoi", Turn::Back);
        EXPECT_FALSE(buttonCaptioned(window, "半糖").face().pselect) << "only one of the group, on any page";
        return true;
    };
    shop.touch({"奶茶"});
    EXPECT_EQ(shop.messages(), QStringList{"最多只能選2項"});
    EXPECT_EQ(shop.lines("orem"), QStringList{"糖8,珍珠(+5),椰果(+5)"});
}

TEST_P(ItemSaleTest, AnItemWithoutSeasoningsOffersThoseOfItsCategory) {
    // The black tea has no seasonings of its own, so the window falls back to those listed for its
    // category. The pearls then add 5 to its price of 30.
    shop.source().update("tsmmk", {{"pkno", 1}}, {{"tstqty", 1}});
    shop.rows("tsmmkt", "tsmno kpkno gtstno", {{"A", 1, "TOP"}});
    shop.source().update("tststm", {{"tstname", "珍珠"}}, {{"bbackcolor", 99}});
    shop.switchOn({panel::optionsWearOwnLook});
    shop.form.till.variables.xMobilemark = true;
    shop.form.inOptionWindow = [](OptionWindow& window) {
        EXPECT_TRUE(window.request().mobile);
        EXPECT_EQ(captions(window, "menuctno"), QStringList{"加料"});
        EXPECT_EQ(buttonCaptioned(window, "珍珠").face().look.back, 99);
        touchButtons(window, {"珍珠"});
        return true;
    };
    shop.touch({"紅茶"});
    EXPECT_EQ(shop.lines("saleprice"), QStringList{"35"});
}

TEST_P(ItemSaleTest, ASetMealPricesEachItemByItsOwnGroup) {
    shop.touch({"紅茶", "主餐"});
    shop.form.inOptionWindow = [](OptionWindow& window) {
        // The meal costs 300 + 30 + 5 = 335: the surcharges count once, although three nuggets and
        // three colas are chosen. The chosen items become lines at 0 that share the meal's group
        // 2.
        window.quantity = 3;
        touchButtons(window, {"雞塊", "薯條", "附飲", "可樂", "副餐"});
        EXPECT_EQ(buttonCaptioned(window, "雞塊").face().gnote, "X3");
        return true;
    };
    shop.touch({"全家餐"});
    EXPECT_EQ(shop.lines("line_no pkno bpkno okind goodno goodname2 tradeqty saleprice").mid(1),
              (QStringList{"2|2|2|||全家餐|1|335", "3|3|2|附|NUGGET|-雞塊|3|0", "4|4|2|附|FRIES|-薯條|1|0",
                           "5|5|2|附|COLA|-可樂|3|0"}));
    EXPECT_EQ(shop.lines("pgrem")[1], "雞塊(+30),薯條,可樂(+5)");
    EXPECT_EQ(shop.lines("pmemo")[1].left(36), ",SIDE                         1    3");
    EXPECT_EQ(shop.lines("pmemo")[2], "SIDE                         1");
    EXPECT_EQ(boxes.name, "全家餐");
    EXPECT_EQ(boxes.lineCount, 5);
    // The chosen items count as lines but not as items, which leaves the tea and the meal.
    EXPECT_EQ(boxes.itemCount, 2);
    EXPECT_EQ(boxes.total, 365);

    // A surcharge on the group takes the place of the item's own 30, giving 300 + 50. The quantity
    // 0 from the window is booked as 1.
    shop.source().update("tststg", {{"gtstno", "SIDE"}}, {{"taddpri", 50}});
    willChoose({"雞塊"}, 0);
    shop.touch({"全家餐"});
    EXPECT_EQ(shop.lines("tradeqty saleprice").mid(5), (QStringList{"1|350", "1|0"}));
}

TEST_P(ItemSaleTest, CancelledAndStoppedItemsAddNothing) {
    willChoose({"大杯"}, 1, false);
    change(11, {{"stopmark", 1}});
    change(21, {{"pakmark", 1}});
    shop.touch({"奶茶", "紅茶", "主餐"});
    willChoose({"薯條"}, 1, false);
    shop.touch({"全家餐", "排骨飯"});
    EXPECT_EQ(shop.messages(), QStringList{"此商品已停售"});
    EXPECT_EQ(shop.lines("goodname2"), QStringList());
    // A touch that is cancelled or refused as stopped hands out no key, unlike one that fails on
    // the server.
    EXPECT_EQ(shop.order.outp_v.integer("imaxno"), 0);
}

TEST_P(ItemSaleTest, TheCustomersRateSparesOnlyItemsThatMayForbidIt) {
    shop.widenOfficeTables();
    // The row with an empty number is a trap: a sale without a customer must not find it and take
    // its rate of 50.
    shop.rows("ctm", "ctmno discrate", {{"C1", 85}, {"", 50}});
    change(13, {{"notdis", 1}});
    shop.switchOn({panel::customerDiscount});
    shop.touch({"蛋糕"});
    boxes.customer = "C1";
    shop.touch({"蛋糕"});
    shop.switchOn({panel::itemsMayForbidDiscount});
    shop.touch({"蛋糕", "紅茶"});
    // The cake at 85% is 38.25, rounded to 38, and the tea 25.5, rounded to 26. The cake's mark
    // takes effect with the switch alone, so the second line is still reduced and the third is
    // not.
    EXPECT_EQ(shop.lines("saleprice2 saleprice notdis cost"),
              (QStringList{"45|45|0|0", "45|38|0|0", "45|45|1|0", "30|26|0|8"}));
}

TEST_P(ItemSaleTest, TotalsTaxAndCounts) {
    // These lines are appended without keys. After the sale the tea has key 1 and they have 2 to
    // 4.
    for (const auto& [name, kind, price] : {std::tuple{"服務費", "", 40}, {"折讓", "折", -20}, {"退菜", "刪", 200}})
        shop.order.appendLine().set("goodname2", name).set("okind", kind).set("tradeqty", 1).set("saleprice", price);
    boxes.invoiceKind = "三聯";
    shop.touch({"紅茶"});
    EXPECT_EQ(shop.lines("pkno"), (QStringList{"2", "3", "4", "1"}));
    // The amount is 40 - 20 + 200 + 30 = 250, and 5% on top gives 262.5, rounded to 263. The tea
    // is the one item counted.
    EXPECT_EQ((Values{boxes.lineCount, boxes.itemCount, boxes.amount, boxes.discounts, boxes.tax, boxes.total}),
              (Values{4, 1, 250, -20, 0, 263}));

    shop.switchOn({panel::taxRateOfOrder});
    shop.order.outp_v.set("taxrate", 10);
    shop.touch({"紅茶"});
    // The order's own rate replaces the 5%: 280 with 10% is 308. For the other kind of invoice the
    // tax box is added as it stands: 310 + 7 = 317.
    EXPECT_EQ(boxes.total, 308);
    boxes.invoiceKind = "二聯";
    boxes.tax = 7;
    shop.touch({"紅茶"});
    EXPECT_EQ(boxes.total, 317);
}

TEST_P(ItemSaleTest, TheKeypadOpensOnTheItemsOwnLineButNotOnAMobileStation) {
    change(22, {{"kbmark", 1}});
    willChoose({"薯條"});
    shop.touch({"紅茶", "主餐", "全家餐"});
    shop.form.till.variables.xChkmobile = true;
    shop.touch({"全家餐"});
    EXPECT_EQ(shop.form.calls, QStringList{"keypad 2"});
    EXPECT_EQ(shop.order.opitem_v.current().integer("pkno"), 4);
}

TEST(ItemSale, AServerFailureTakesTheWholeTouchBack) {
    const std::vector<std::pair<QString, QString>> failures{{"tsmmg", "通道無法建立,請重新進入系統"},
                                                            {"tsmmk", "通道無法建立,請重新進入系統"},
                                                            {"goods", serverGone},
                                                            {"promotion1", serverGone},
                                                            {"promotion5", serverGone}};
    Shop shop(Branch::Server);
    stockMenu(shop);
    openMenu(shop);
    shop.switchOn({panel::timedPromotion, panel::bundlePromotion});
    shop.touch({"蛋糕"});
    for (const auto& [table, message] : failures) {
        // Each table is renamed away for one touch and put back afterwards, so that every failure
        // comes from that table alone.
        shop.tamper("ALTER TABLE %1 RENAME TO away", table);
        shop.touch({"紅茶"});
        EXPECT_EQ(shop.messages(), QStringList{message});
        EXPECT_EQ(shop.lines("goodname2"), QStringList{"蛋糕"});
        shop.tamper("ALTER TABLE away RENAME TO %1", table);
    }

    shop.form.inOptionWindow = [&](OptionWindow& window) {
        touchButtons(window, {"薯條"});
        shop.tamper("DROP TABLE %1", "tststgi");
        touchButtons(window, {"雞塊"});
        // The nuggets could not be read, so the window keeps the fries as its one choice.
        // Confirming it still fails, which gives the second message, and the meal is not sold.
        EXPECT_EQ(window.choices().setItems.size(), 1U);
        return true;
    };
    shop.touch({"主餐", "全家餐"});
    EXPECT_EQ(shop.messages(), (QStringList{serverGone, serverGone}));
    EXPECT_EQ(shop.lines("goodname2"), QStringList{"蛋糕"});
    EXPECT_EQ(shop.order.boxes.total, 45);
    // The two promotions and the set meal had handed out keys and groups 2 to 4: none comes again.
    EXPECT_EQ(shop.order.outp_v.integer("imaxno"), 4);
    EXPECT_EQ(shop.order.outp_v.integer("bmaxno"), 4);
    // The main dishes are still on display, so the drinks have to be chosen again before the tea's
    // button can be found.
    shop.touch({"飲料", "紅茶"});
    EXPECT_EQ(shop.lines("goodname2 pkno bpkno"), (QStringList{"蛋糕|1|1", "紅茶|5|5"}));
}

} // namespace
} // namespace nv::touch
