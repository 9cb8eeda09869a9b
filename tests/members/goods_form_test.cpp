/*
 * Drives the goods form and the windows it opens: the copy dialog, the extra fields, the photos,
 * the picture view and the pick list. Each test starts with one item, AV-101, that has most of its
 * fields filled, so that a copy or a list has something to show. Child windows are reached by name
 * through the same Clerk, while file choices and messages go through the Office. What the form
 * saved is then read back from the goods table.
 */
#include "support/clerk.h"

#include <QImage>
#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

class GoodsForm : public testing::Test {
protected:
    GoodsForm() {
        office.add("goods", {{"goodno", "AV-101"},
                             {"goodname", "投影機"},
                             {"spec", "4000 流明"},
                             {"unit", "台"},
                             {"listprice", 18500},
                             {"stocks", "倉庫 A-9"},
                             {"rem", "原有備註"},
                             {"gbarcode", "4710001"}});
    }

    Office office;
    Clerk clerk{office};
};

TEST_F(GoodsForm, ANewItemCopiesAnotherAndTakesATemplateAndPhotos) {
    office.add("goodscap", {{"exno", "T1"}, {"udfcap1", "保固"}, {"udffld1", "一年"}});
    auto form = clerk.open("goods").press("newbtn");
    // A copy needs the new item's own code first; without it the form only shows the message.
    form.press("copybtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("請先輸入品項代號")));

    form.type("goodno", "AV-102").press("copybtn");
    clerk.window("goodref").type("goodno", "AV-101").press("okbtn");
    EXPECT_EQ(form.text("goodname"), "投影機");
    EXPECT_EQ(form.text("stocks"), "倉庫 A-9");

    // The template fills the extra fields in a window of their own, and they are saved with the
    // item by the F3 further down.
    form.click("專屬欄位");
    clerk.window("goodssetff").press("templatebtn");
    clerk.window("goodscapsfmt").type("exno", "T1").press("okbtn");
    clerk.window("goodssetff").press("closebtn");

    form.click("照片");
    // The choice must be set before the browse button is pressed, as the button asks for it at
    // once. The name alone has 94 characters here, and the path is refused.
    office.willChoose(office.folder() + "/jpg/" + QString(90, 'p') + ".jpg");
    clerk.window("showphoto").press("picpath1_browse");
    EXPECT_THAT(office.messages(), ElementsAre(Says("檔案路徑太長")));
    office.willChoose(office.folder() + "/jpg/av102.jpg");
    clerk.window("showphoto").press("picpath1_browse").press("closebtn");
    // Nothing was stored until now: the copied fields, the template and the photo all reach the
    // table with this one save.
    form.key(Qt::Key_F3);

    ASSERT_THAT(office.column("goods", "goodno"), ElementsAre("AV-101", "AV-102"));
    EXPECT_THAT(office.column("goods", "spec"), ElementsAre("4000 流明", "4000 流明"));
    EXPECT_THAT(office.column("goods", "gbarcode"), ElementsAre("4710001", "4710001"));
    // Remarks are not among what is copied.
    EXPECT_THAT(office.column("goods", "rem"), ElementsAre("原有備註", ""));
    EXPECT_THAT(office.column("goods", "udffld1"), ElementsAre("", "一年"));
    // The chosen path was absolute, and is stored relative to the office folder.
    EXPECT_THAT(office.column("goods", "picpath1"), ElementsAre("", "jpg/av102.jpg"));
}

TEST_F(GoodsForm, APictureThatIsMissingOrDamagedShowsABlankFrame) {
    QImage sample(16, 12, QImage::Format_RGB32);
    sample.fill(Qt::darkGreen);
    ASSERT_TRUE(sample.save(office.folder() + "/jpg/good.jpg"));
    // The name says JPEG but the bytes are text, so the file opens and only its decoding fails.
    office.write("jpg/bad.jpg", "這不是圖片");
    office.add("goods", {{"goodno", "P1"}, {"photopath", "jpg/good.jpg"}});
    office.add("goods", {{"goodno", "P2"}, {"photopath", "jpg/bad.jpg"}});
    office.add("goods", {{"goodno", "P3"}, {"photopath", "jpg/gone.jpg"}});
    const auto shows = [&](const QString& code) {
        auto form = clerk.open("goods", {.arguments = {code}}).doubleClick("getimage1");
        // Read while the picture window is still open; both windows are then closed so that the
        // next code starts afresh.
        const bool shown = clerk.window("goodspg").form().controlsOf<getimage>().front()->frame().hasPicture();
        clerk.window("goodspg").press("closebtn");
        form.press("closebtn");
        return shown;
    };
    EXPECT_TRUE(shows("P1"));
    EXPECT_FALSE(shows("P2"));
    // No file was written under this name, so this is the missing picture, as P2 is the damaged
    // one.
    EXPECT_FALSE(shows("P3"));
}

TEST_F(GoodsForm, DealerPricesShowUnderTheOfficesNamesOnlyWhenSwitchedOn) {
    // With the setting off the control is not merely hidden: the form does not have it. The
    // settings below therefore go in before the form is opened again.
    EXPECT_EQ(clerk.open("goods").form().findControl("listprice1"), nullptr);
    office.settings().set(setting::dealerPrices, "1");
    office.settings().set(setting::dealerPriceNames[1], "批");
    auto goods = clerk.open("goods");
    EXPECT_TRUE(goods.isShown("listprice5"));
    // The names count from 0 and the price fields from 1, so name 1 belongs to listprice2. Name 0
    // was not set, and listprice1 shows its built-in caption.
    EXPECT_EQ(goods.form().entry("listprice2").caption(), "批");
    EXPECT_EQ(goods.form().entry("listprice1").caption(), "盤商價1");
}

TEST_F(GoodsForm, TheGoodsPickListOffersItemsFromTheTypedCodeOn) {
    office.add("goods", {{"goodno", "AV-200"}, {"goodname", "音響"}, {"unit", "組"}});
    office.add("goods", {{"goodno", "BK-001"}, {"goodname", "書架"}});
    auto dialog = clerk.open("goodsfmt").type("goodno", "AV-2");
    dialog.key(Qt::Key_F2);
    auto pick = clerk.window("seekgood");
    // The typed code is a starting point and not a filter: AV-101 sorts before AV-2 and is left
    // out, while BK-001 sorts after it and is listed.
    EXPECT_THAT(pick.column("品項代號"), ElementsAre("AV-200", "BK-001"));
    // The cell joins name and spec with a blank, which stays at the end as this item has no spec.
    EXPECT_EQ(pick.cell(0, "品項名稱/品項規格"), "音響 ");
    pick.press("okbtn");
    EXPECT_EQ(dialog.text("goodno"), "AV-200");
}

} // namespace
} // namespace nv::test
