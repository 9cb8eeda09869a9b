/*
 * Checks what a touch on a goods tile does to the order: price, cost, tax, components, promotions,
 * refusals and what the tile shows. A test fills the tables, sets the panel's switches, clicks a
 * tile and compares the order's lines, its boxes, the messages and the recorded calls of the form.
 * Several tests run the same sales through three tile profiles, whose settings and rules differ.
 * The order lives in the shop and not in the tile, so sales add up within a test unless lines are
 * taken back.
 */
#include "touchpanel/shop.h"
#include "touchpanel/widgets/goods_tile.h"

#include <QtTest/QTest>

namespace nv::touch {
namespace {

// A shop in the branch that the profile needs, with three goods: one with dealer prices and a
// barcode, one made of components and one plain. Tests of missing columns use a bare Shop instead,
// because this one widens the tables before filling them.
struct TileShop : Shop {
    const TileProfile& profile;

    explicit TileShop(const TileProfile& tile) : Shop(tile.onServer ? Branch::Server : Branch::Local), profile(tile) {
        widenOfficeTables();
        set(panel::noDealerPrices, "1");
        rows("goods", "goodno gbarcode goodname listprice listprice3 listprice7 discrate cost scost cobmk",
             {{"K56789", "4710001", "高山烏龍茶禮盒", 100, 90, 70, 85, 41, 42},
              {"GIFT", "", "禮籃", 500, 0, 0, 0, 0, 0, 1},
              {"CUP", "", "茶杯", 45, 0, 0, 0, 11, 12}});
        rows("bom", "prodno", {{"GIFT"}});
        // The components are entered against their line_no on purpose: the cups must come out
        // before the box.
        rows("bitem", "prodno line_no goodno bomqty", {{"GIFT", 2, "BOX", 1}, {"GIFT", 1, "CUP", 2}});
    }

    // The tile gets nothing but the code, so name and price must come from the tables. Each code
    // is clicked with a real mouse event, and the order stays as it is between calls.
    void sell(const QStringList& codes) {
        GoodsTile tile(form.till, profile);
        for (const QString& code : codes) {
            tile.setGoods({code});
            QTest::mouseClick(&tile, Qt::LeftButton);
        }
    }

    void readCompositeBarcodes() {
        // Read two characters at a time, the setting holds three pairs of start and length: 1 and
        // 6, 7 and 4, 11 and 2. They cut K56789012507 into the goods K56789, the price 0125 and
        // the remark 07.
        switchOn({panel::compositeBarcodes});
        set({'5', 207, 12}, " 1 6 7 411 2");
    }
};

TEST(GoodsTile, EachTileSellsByNumberAndBarcodeUnderEachPricingRule) {
    // For the rules 0 to 5, to a dealer of level 3 with a rate of 80 and a listed price; then to one of level 7.
    const std::vector<std::tuple<const TileProfile*, Setting, QString, QString>> tiles{
        {&thobj, {'3', 133}, "100 90 77 72 66 100", "70"},
        {&thobjs, {'4', 79}, "100 90 77 72 66 100", "100"},
        {&thobjp, {'6', 32}, "100 90 77 72 100 100", "100"}};
    for (const auto& [profile, rule, prices, ofLevel7] : tiles) {
        TileShop shop(*profile);
        shop.rows("ctm", "ctmno outside discrate", {{"C3", 3, 80}, {"C7", 7}});
        // The shop's day is 16 June: a price that ends on that day still counts, one that ended
        // the day before does not.
        shop.rows("cgitem", "goodno ctmno saleprice edate",
                  {{"K56789", "C3", 66, Date(2025, 6, 16)}, {"K56789", "C7", 1, Date(2025, 6, 15)}});
        const auto priceFor = [&](const QString& customer, int ruleNumber, const QString& code = "K56789") {
            shop.order.boxes.customer = customer;
            shop.set(rule, QString::number(ruleNumber));
            shop.sell({code});
            return shop.lines("saleprice").last();
        };
        for (const char* code : {"K56789", "4710001"}) {
            QStringList paid;
            for (int number = 0; number <= 5; ++number)
                paid << priceFor("C3", number, code);
            EXPECT_EQ(paid.join(' '), prices) << code;
        }
        EXPECT_EQ(priceFor("C7", 1), ofLevel7);
        // C7 has no rate of its own. A missing rate must mean no discount, not a price of zero.
        EXPECT_EQ(priceFor("C7", 3), ofLevel7);
        EXPECT_EQ(priceFor("C7", 4), "100") << "expired";
        EXPECT_EQ(priceFor("", 1), "100");
        shop.switchOn({panel::noDealerPrices});
        // The "1" from the constructor left dealer prices in force, and switching the setting on
        // ends them. The third tile does not follow it and keeps 90.
        EXPECT_EQ(priceFor("C3", 1), profile == &thobjp ? "90" : "100");
        EXPECT_EQ(shop.lines("line_no pkno goodno tradeqty").last(), "17|17|K56789|1");

        shop.readCompositeBarcodes();
        // The price inside the barcode wins over the rules 0 to 4. The condition on the profile
        // keeps the loop from running for the other tiles, which take the whole barcode for an
        // unknown goods number.
        for (int number = 0; number <= 4 && profile == &thobj; ++number)
            EXPECT_EQ(priceFor("C3", number, "K56789012507"), "125");
        shop.sell({"K56789012507"});
        EXPECT_EQ(shop.messages(), profile == &thobj ? QStringList() : QStringList{"無此貨品,請重新輸入"});
    }
}

TEST(GoodsTile, CostsStopSaleAndClosingOfEachTile) {
    const std::vector<std::tuple<const TileProfile*, Setting, Setting>> tiles{{&thobj, {'1', 328, 1, '0'}, {'7', 255}},
                                                                              {&thobjs, {'1', 328, 1, '0'}, {'4', 81}},
                                                                              {&thobjp, {'6', 40}, {'6', 33}}};
    for (const auto& [profile, standardCost, editing] : tiles) {
        TileShop shop(*profile);
        shop.set(standardCost, "x");
        // The blank code adds no line and gives no message, unlike the unknown code below. The cup
        // is sold while the cost setting is not on and keeps the cost 11; the tea, sold after,
        // takes the standard cost 42.
        shop.sell({" ", "CUP"});
        shop.switchOn({standardCost, editing});
        shop.sell({"K56789", "NONE"});
        EXPECT_EQ(shop.messages(), QStringList{"無此貨品,請重新輸入"});
        EXPECT_EQ(shop.lines("cost"), (QStringList{"11", "42"}));
        EXPECT_EQ(shop.form.calls, (QStringList{"edit 2", "edit 2"}));
        const OrderBoxes& boxes = shop.order.boxes;
        EXPECT_EQ(
            (Values{boxes.name, boxes.lineNumber, boxes.quantity, boxes.lineCount, boxes.quantities, boxes.total}),
            (Values{"高山烏龍茶禮", 2, 1, 2, 2, 145}));

        shop.rows(
            "endsales", "goodno gmark besdate eesdate",
            {{"K56789", 0, Date(2025, 6, 1), Date(2025, 6, 16)}, {"CUP", 1, Date(2025, 6, 1), Date(2025, 6, 30)}});
        // The tea is refused by its number and by its barcode, but the cup, whose row has gmark 1,
        // is sold inside the same period. The stop includes its last day, so the tea sells again
        // on the 17th. The third tile ignores the stops. The message counts years from 1911, which
        // makes 2025 the year 114.
        shop.sell({"K56789", "4710001", "CUP"});
        shop.setTime(9, 0, 0, 17);
        shop.sell({"K56789"});
        const int refusals = profile == &thobjp ? 0 : 2;
        EXPECT_EQ(shop.messages(), QStringList(refusals, "此商品目前於0114.06.01~0114.06.16停賣狀態,請選擇其它商品"));
        EXPECT_EQ(shop.order.opitem_v.count(), 6 - refusals);
    }
}

TEST(GoodsTile, TaxFollowsTheMarksOfEachGoods) {
    const std::vector<std::pair<const TileProfile*, Setting>> tiles{
        {&thobj, {'5', 394, 1, '!'}}, {&thobjs, {'3', 386, 1, '!'}}, {&thobjp, {'6', 41}}};
    for (const auto& [profile, byGoods] : tiles) {
        TileShop shop(*profile);
        shop.rows("goods", "goodno listprice notaxmk zmark staxmk stax shmark",
                  {{"FREE", 1000, 1}, {"ZERO", 300, 0, 1}, {"WINE", 500, 0, 0, 1, 50}, {"BEER", 100, 0, 0, 1, 26, 1}});
        shop.order.boxes.invoiceKind = "三聯";
        const auto invoice = [&] {
            return Values{shop.order.outp_v["taxamount"], shop.order.outp_v["taxamount0"], shop.order.boxes.tax,
                          shop.order.boxes.total};
        };
        shop.sell({"FREE", "ZERO", "WINE"});
        // Without the switch the marks do not matter: all 1800 are taxed at 5%, and the 90 go on
        // top.
        EXPECT_EQ(invoice(), (Values{1800, 0, 90, 1890}));
        shop.switchOn({byGoods});
        shop.sell({"BEER"});
        // Selling the beer recounts the lines sold before the switch too: the 300 of the
        // zero-rated goods move to their own amount. The total is 1900 for the goods plus 28 tax.
        EXPECT_EQ(invoice(), (Values{850, 300, 28, 1928}));
    }
}

TEST(GoodsTile, ColumnsThatTheOfficeLacksReadAsZero) {
    Shop shop;
    // Of 5 in stock the first sale leaves 4, which is not below the safety stock of 4. The second
    // leaves 3 and gives the one warning.
    shop.add("goods", {{"goodno", "G1"}, {"listprice", 80}, {"quantity", 5}, {"safeqty", 4}});
    shop.add("goods", {{"goodno", "OFF"}, {"listprice", -50}, {"discrate", 50}, {"kindno", "折扣券"}});
    shop.add("ctm", {{"ctmno", "C1"}});
    shop.order.boxes.customer = "C1";
    shop.set(panel::noDealerPrices, "1");
    shop.set(panel::tilePricingRule, "2");
    shop.switchOn({panel::tileTaxByGoods, panel::tileAccumulates});
    GoodsTile tile(shop.form.till, thobj);
    tile.setGoods({"OFF"});
    tile.click();
    shop.switchOn({panel::safetyStockWarning, panel::batchPrices});
    tile.setGoods({"G1"});
    tile.click();
    tile.click();
    // The negative price stays at -50 although its rate of 50 would halve it under rule 2. The
    // other goods have no rate and no batch prices, and keep their 80.
    EXPECT_EQ(shop.lines("goodno tradeqty saleprice stax"), (QStringList{"OFF|1|-50|0", "G1|2|80|0"}));
    EXPECT_EQ(shop.messages(), QStringList{"注意!銷售後庫存量: 3 將小於安全庫存"});
}

TEST(GoodsTile, ComponentsFollowARaisedLineEvenAfterAnAddOn) {
    TileShop shop(thobj);
    shop.switchOn({panel::componentLines, panel::tileAccumulates, panel::tileQuantityPromotion, panel::standardCost});
    shop.form.till.variables.xSoftverno = "001";
    // Two cups earn one tea at 50%. The offer comes with the second cup, so the add-on line
    // already stands when the gift is touched again.
    shop.rows("promotion2", "goodno goodno2 tradeqty tradeqty2 promdis", {{"CUP", "K56789", 2, 1, 50}}, allJune());
    shop.form.inAddOnForm = [](AddOnOffer& offer) { return offer.lcMgoodname == "茶杯" && offer.lnMaxqty == 1; };
    shop.sell({"GIFT", "CUP", "CUP", "GIFT", "K56789"});
    EXPECT_EQ(
        shop.lines("line_no goodno tradeqty saleprice cost okind prodno gnote15"),
        (QStringList{"1|GIFT|2|500|0|||", "2|CUP|4|0|12|附|GIFT|            2", "3|BOX|2|0|0|附|GIFT|            1",
                     "4|CUP|2|45|12|||Y", "5|K56789|1|50|41|促||Y", "6|K56789|1|100|42|||"}));
}

TEST(GoodsTile, TheServerTileNeverAccumulatesAndTakesAFailedTouchBack) {
    TileShop shop(thobjs);
    shop.switchOn({panel::tileAccumulates, panel::plainTileAccumulates});
    shop.sell({"CUP", "CUP", "GIFT"});
    const QStringList sold{"CUP|1|45||", "CUP|1|45||", "GIFT|1|500||", "CUP|2|0|附|", "BOX|1|0|附|"};
    EXPECT_EQ(shop.lines("goodno tradeqty gamount okind prodno"), sold);
    // Without this table the gift itself can still be found but its components cannot, so the
    // touch fails half way, after its first line was made.
    shop.tamper("DROP TABLE %1", "bitem");
    shop.sell({"GIFT"});
    EXPECT_EQ(shop.messages(), QStringList{serverGone});
    EXPECT_EQ(shop.lines("goodno tradeqty gamount okind prodno"), sold);
    // The failed touch had handed out key 6 to its line: the next sale does not get it again.
    EXPECT_EQ(shop.order.outp_v.integer("imaxno"), 6);
    shop.sell({"CUP"});
    EXPECT_EQ(shop.lines("pkno").last(), "7");

    shop.switchOn({panel::serverTileTaxByGoods});
    // The connection is closed while the message about the unknown goods is still shown. What the
    // tile does afterwards then finds no server, and that message comes last.
    shop.fakes().dialogs.whileShown = [&](const Message&) { shop.connection.close(); };
    shop.sell({"NONE"});
    EXPECT_EQ(shop.messages().last(), "通道無法建立，請重新進入系統。");
}

TEST(GoodsTile, ACompositeBarcodeRaisesOnlyALineWithItsPriceAndRemark) {
    TileShop shop(thobj);
    shop.readCompositeBarcodes();
    shop.switchOn({panel::tileAccumulates});
    // The fourth code repeats the second and raises its line. The third has the price of the first
    // but another remark, so it stays apart. A price of 0000 in the barcode falls back to the list
    // price of 100.
    shop.sell({"K56789012507", "K56789013007", "K56789012508", "K56789013007", "K56789000009"});
    EXPECT_EQ(shop.lines("tradeqty saleprice rem"), (QStringList{"1|125|07", "2|130|07", "1|125|08", "1|100|09"}));
}

TEST(GoodsTile, BatchPricesRepriceARaisedLine) {
    TileShop shop(thobj);
    shop.source().update("goods", {{"goodno", "CUP"}},
                         {{"maxqty1", 1}, {"mprice1", 40}, {"maxqty3", 2}, {"mprice3", 30}});
    shop.rows("promotion1", "goodno promdis", {{"CUP", 50}}, allJune());
    shop.switchOn({panel::tileAccumulates, panel::batchPrices});
    QStringList prices;
    for (const char* promotion : {"0", "0", "1", "1"}) {
        shop.set(panel::tileTimedPromotion, promotion);
        shop.sell({"CUP"});
        // The whole list of lines is appended each time, so a second line in the order would make
        // the result longer than four.
        prices << shop.lines("saleprice discrate");
    }
    EXPECT_EQ(prices, (QStringList{"40|100", "30|100", "15|100", "15|100"}));
}

TEST(GoodsTile, OnARaisedLineADiscountCountsOnceAndARefusalTakesBackTheRaise) {
    TileShop shop(thobj);
    shop.rows("promotion1", "goodno promdis day1 day8 day10", {{"GIFT", 80, 1, 1, 1}}, allJune());
    shop.rows("holitem", "holdate", {{Date(2025, 6, 16)}});
    shop.form.till.variables.xSoftverno = "001";
    shop.switchOn({panel::tileAccumulates, panel::tileTimedPromotion, panel::componentLines});
    shop.sell({"GIFT", "GIFT"});
    // On the 17th the promotion does not run and the gift is refused. The first refusal has to
    // undo a raise from 2 to 3 along with its components, the second, without accumulation, a line
    // of its own. Both must leave 2 x 400 = 800.
    shop.setTime(12, 0, 0, 17);
    shop.sell({"GIFT"});
    shop.set(panel::tileAccumulates, "0");
    shop.sell({"GIFT"});
    EXPECT_EQ(shop.messages(), QStringList(2, "此商品為限時促銷"));
    EXPECT_EQ(shop.lines("tradeqty saleprice okind"), (QStringList{"2|400|促", "4|0|附", "2|0|附"}));
    EXPECT_EQ(shop.order.boxes.total, 800);
}

TEST(GoodsTile, ShowsPicturePriceAndPhotoAsTheHostAsks) {
    TileShop shop(thobj);
    ASSERT_TRUE(QImage(4, 4, QImage::Format_Mono).save(shop.folder() + "/jpg/cup.png"));
    GoodsTile tile(shop.form.till, thobj);
    const auto shows = [&](const TileGoods& goods) {
        tile.setGoods(goods);
        return (tile.picture().isNull() ? "" : "picture ") + tile.shownPrice();
    };
    // The path has a backslash and capitals while the file is jpg/cup.png, so the lookup must cope
    // with both on a system that tells case apart.
    const TileGoods cup{"CUP", "茶杯", "JPG\\cup.png", 1200};
    EXPECT_EQ(shows(cup), "");
    shop.form.till.variables = {.nPshowipicx = true, .pshowpic = true, .pshowpri = true};
    EXPECT_EQ(shows(cup), "picture 1200") << "the price mask is of nines, without commas";
    EXPECT_EQ(shows({"CUP", "茶杯", "gone.png", 0}), "");
    // Without a goods number the tile shows nothing, even with a path and a price at hand.
    EXPECT_EQ(shows({"", cup.pgoodname, cup.ppath, cup.pprice}), "");

    shop.source().update("goods", {{"goodno", "CUP"}},
                         {{"photopath", cup.ppath}, {"pgmark", 1}, {"gbarcode", "4710009"}});
    shop.sell({"CUP", "K56789", "4710009"});
    const QString cupPhoto = "photo " + shop.folder() + "/jpg/cup.png";
    EXPECT_EQ(shop.form.calls,
              (QStringList{cupPhoto, "special 1", "photo " + shop.folder() + "/emplogo.bmp", cupPhoto, "special 3"}));
}

} // namespace
} // namespace nv::touch
