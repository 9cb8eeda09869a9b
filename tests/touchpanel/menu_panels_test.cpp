/*
 * Drives the menu, category and goods panels over a stocked shop, in both branches except for the
 * failed page turn, which needs the server. Tests open the menu, touch captions or paging keys,
 * and read back the captions, faces and order lines. After openMenu the goods panel already shows
 * the first category, 飲料, so a test of the meals touches 主餐 first.
 */
#include "touchpanel/sample_menu.h"

namespace nv::touch {
namespace {

class MenuPanelsTest : public InBothBranches {
protected:
    void SetUp() override { stockMenu(shop); }
    const Face& face(const QString& caption) { return buttonCaptioned(shop.form, caption).face(); }
};
RUN_IN_BOTH_BRANCHES(MenuPanelsTest);

TEST_P(MenuPanelsTest, PagingShowsEachRowOnceAndNeverWraps) {
    // Stored backwards, on one line number.
    for (int key = 35; key >= 31; --key)
        shop.rows("tsmmg", "tsmno kpkno pkno line_no goodname2", {{"A", 2, key, 5, QString::number(key)}});
    // In a 2 by 2 panel the three drinks fit without paging keys. 主餐 has seven items, so the
    // paging pair takes up a cell and the pages hold 3, 3 and 1.
    openMenu(shop, {2, 2});
    EXPECT_EQ(captions(shop.form, "kindctn"), (QStringList{"飲料", "主餐"}));
    EXPECT_EQ(captions(shop.form, "goodctn"), (QStringList{"紅茶", "奶茶", "蛋糕"}));
    EXPECT_FALSE(showsPagingPair(shop.form, "goodctn"));

    shop.touch({"主餐"});
    // The five extra rows come out by their numbers, not in the order of storage. Back on the
    // first page and Next on the last leave the page as it is.
    const std::vector<std::pair<Turn, QStringList>> turns{{Turn::Back, {"排骨飯", "全家餐", "31"}},
                                                          {Turn::Next, {"32", "33", "34"}},
                                                          {Turn::Next, {"35"}},
                                                          {Turn::Next, {"35"}},
                                                          {Turn::Back, {"32", "33", "34"}}};
    for (const auto& [direction, expected] : turns) {
        turn(shop.form, "goodctn", direction);
        EXPECT_EQ(captions(shop.form, "goodctn"), expected);
    }
    // Touching a category again starts at its first page, so one Next shows 32. Paging does not
    // move the choice, which stays on the category's first item, 21.
    shop.touch({"飲料", "主餐"});
    turn(shop.form, "goodctn", Turn::Next);
    EXPECT_EQ(captions(shop.form, "goodctn").first(), "32");
    const ItemKey& chosen = static_cast<MenuPanels*>(shop.form.findChild<QWidget*>("goodctn")->parent())->chosen();
    EXPECT_EQ((Values{chosen.ptsmenuno, chosen.ptskno, chosen.ptsgno}), (Values{"A", 2, 21}));
}

TEST_P(MenuPanelsTest, PagingTheMenusLeavesTheChoiceAndAnEmptyMenuShowsNothing) {
    shop.rows("tsmenu", "tsmno tsmname", {{"C", "宵夜"}, {"B", "晚餐"}});
    openMenu(shop);
    turn(shop.form, "menuctn", Turn::Next);
    EXPECT_EQ(captions(shop.form, "menuctn"), QStringList{"宵夜"});
    EXPECT_EQ(captions(shop.form, "goodctn").size(), 3);
    shop.touch({"宵夜"});
    EXPECT_EQ(captions(shop.form, "kindctn") + captions(shop.form, "goodctn"), QStringList());
}

// 紅茶 is 25 in the menu but 30 in goods, and 30 wins. 蛋糕 has 0 in goods, so the menu's 45 stands.
// Turning the page draws the buttons afresh with the new currency text.
TEST_P(MenuPanelsTest, TheGoodsPriceWinsOnEveryPage) {
    openMenu(shop, {3, 1});
    EXPECT_EQ(face("紅茶").gprice, "NT$30");
    turn(shop.form, "goodctn", Turn::Next);
    EXPECT_EQ(face("蛋糕").gprice, "NT$45");
    shop.switchOn({panel::ownCurrency});
    shop.set(panel::currencyText, "HK");
    turn(shop.form, "goodctn", Turn::Back);
    EXPECT_EQ(face("紅茶").gprice, "HK$30");
    shop.touch({"紅茶"});
    EXPECT_EQ(shop.lines("saleprice"), QStringList{"30"});
}

TEST_P(MenuPanelsTest, ItemsInheritTheLookOfTheirCategory) {
    shop.source().update("tsmmk", {{"pkno", 1}}, {{"tskcolor", 255}, {"tskfont", "標楷體,18,N"}});
    shop.source().update("tsmmg", {{"pkno", 12}}, {{"tsgcolor", 77}, {"tsgbcolor", 88}, {"tsgfont", "細明體,20"}});
    shop.source().update("tsmmg", {{"pkno", 13}}, {{"tsgfont", "細明體"}});
    shop.form.look = {.lcFont_Default_String = "黑體,9,", .lcFont_Default_name = "宋體", .lnTgbtn_default_color = 5};
    openMenu(shop);
    const auto look = [&](const QString& caption) {
        const Look& worn = face(caption).look;
        return QString("%1 %2 %3").arg(worn.fore).arg(worn.fontName).arg(worn.fontSize);
    };
    // The expected sizes show that a size counts only with a comma after it: "標楷體,18,N" gives 18,
    // but "細明體,20" falls back to 15. A font without any comma, as for 蛋糕, loses its name too and
    // gets lcFont_Default_name.
    EXPECT_EQ(look("紅茶"), "255 標楷體 18");
    EXPECT_EQ(look("奶茶"), "77 細明體 15");
    EXPECT_EQ(look("蛋糕"), "255 宋體 15");
    EXPECT_EQ(look("主餐"), "0 黑體 9");
    EXPECT_EQ(face("紅茶").look.back, 5);
    EXPECT_EQ(face("奶茶").look.back, 88);

    // With the mark off, the item's own colour and font are ignored as well as the inherited ones.
    shop.form.look.lcFont_Default_mark = false;
    shop.touch({"飲料"});
    EXPECT_EQ(look("奶茶"), "0 宋體 15");
}

TEST(MenuPanels, AFailedPageTurnClearsThePanelAndTheNextTouchWorks) {
    Shop shop(Branch::Server);
    stockMenu(shop);
    openMenu(shop, {3, 1});
    shop.tamper("ALTER TABLE %1 RENAME TO away", "tsmmg");
    turn(shop.form, "goodctn", Turn::Next);
    EXPECT_EQ(shop.messages(), QStringList{serverGone});
    EXPECT_EQ(captions(shop.form, "goodctn"), QStringList());
    EXPECT_FALSE(showsPagingPair(shop.form, "goodctn"));

    shop.tamper("ALTER TABLE away RENAME TO %1", "tsmmg");
    shop.touch({"飲料"});
    EXPECT_EQ(captions(shop.form, "goodctn"), (QStringList{"紅茶", "奶茶"}));
}

} // namespace
} // namespace nv::touch
