// Linux only: a pseudo-terminal stands in for the pole display's serial port, and Windows has no such stand-in for
// a COM port.

#include "platform/values/big5.h"
#include "support/programs.h"
#include "touchpanel/display/second_screen.h"
#include "touchpanel/rules/short_menu.h"
#include "touchpanel/rules/tile_sale.h"
#include "touchpanel/sample_menu.h"
#include "touchpanel_host/table_map_form.h"

#include <QtTest/QTest>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace nv::touch {
namespace {

/// A pseudo-terminal in the place of the pole display.
class Pole {
public:
    // The other side can be opened by name once grantpt and unlockpt have run on the master, so
    // held_ is opened last. O_NOCTTY keeps both descriptors from becoming the controlling terminal
    // of the test process.
    Pole() : master_(posix_openpt(O_RDWR | O_NOCTTY)) {
        grantpt(master_);
        unlockpt(master_);
        held_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    }
    ~Pole() {
        close(held_);
        close(master_);
    }

    SerialLine line() const { return {ptsname(master_)}; }

    /// What has been sent since the last call, up to a mark that is sent behind it.
    QByteArray received() const {
        // The mark travels behind the display's bytes on the same line, so its arrival shows that
        // they are all in. A sale that sends nothing thus gives an empty result at once instead of
        // running into the timeout. The display's own bytes must not contain \1.
        const char mark = '\1';
        QByteArray bytes;
        pollfd waiting{master_, POLLIN, 0};
        EXPECT_EQ(write(held_, &mark, 1), 1);
        // Five seconds is the limit for each byte, not for the whole text. A timeout or a failed
        // read also ends the loop, and what came until then is returned.
        for (char byte = 0; poll(&waiting, 1, 5000) == 1 && read(master_, &byte, 1) == 1 && byte != mark;)
            bytes += byte;
        return bytes;
    }
    QString text() const { return big5::decode(received()).value(); }

private:
    int master_;
    int held_; ///< Keeps the terminal alive between two uses.
};

QString blanks(int count) {
    return QString(count, ' ');
}

class PoleDisplay : public testing::Test {
protected:
    void SetUp() override {
        stockMenu(shop);
        openMenu(shop);
        shop.form.till.variables.pdispport = pole.line();
        shop.switchOn({panel::poleDisplay, panel::poleChinese});
        shop.set(panel::poleLayout, "0");
        shop.set(panel::poleWidth, "");
    }

    Pole pole;
    Shop shop;
};

TEST_F(PoleDisplay, ReceivesExactBig5Bytes) {
    shop.touch({"紅茶"});
    // Each line fills 30 bytes: 4 of name, 12 blanks and 14 from the X to the price, then 5 of
    // label, 23 blanks and 2 of total.
    EXPECT_EQ(pole.received(), "\x0C\xAC\xF5\xAF\xF9            X    1      30"
                               "\xA4\x70\xAD\x70:                       30");
}

TEST_F(PoleDisplay, TheItemButtonsLayouts) {
    shop.source().update("tsmmg", {{"pkno", 11}}, {{"goodname2", "A級錫蘭紅茶"}});
    shop.touch({"飲料"});
    shop.set(panel::poleWidth, "28");
    const QString fullWidth = "Ｘ　　　　１　　　　　　３０小計：　　　　　　　　　３０";
    const QString price = "\fPRICE:" + blanks(20) + "30TOTAL:";
    // At width 28 the name takes 12 columns. Layout 1 pads it with 16 blanks to one line, layout 2
    // with 44 to two lines.
    const std::vector<std::tuple<const char*, const char*, QString>> layouts{
        {"0", "1", "\fＡ級錫蘭紅茶" + blanks(16) + fullWidth},
        {"0", "2", "\fＡ級錫蘭紅茶" + blanks(44) + fullWidth},
        {"0", "3", ""},
        {"1", "1", price + blanks(6) + "30"},
        {"1", "2", price + blanks(20) + "30" + blanks(56)},
        {"1", "3", price + blanks(20) + "30"}};
    for (const auto& [texts, layout, expected] : layouts) {
        shop.order.opitem_v.clear();
        shop.set(panel::poleChinese, texts);
        shop.set(panel::poleLayout, layout);
        shop.touch({"A級錫蘭紅茶"});
        EXPECT_EQ(pole.text(), expected) << texts << layout;
    }

    shop.set(panel::poleChinese, "0");
    shop.set(panel::poleLayout, "0");
    shop.set(panel::poleWidth, "20");
    // Width 20 leaves 6 columns for the name. "A級錫" takes 5 and the next character needs 2, so a
    // blank fills the sixth. The total is 60 because the last sale of the loop is still in the
    // order.
    shop.touch({"A級錫蘭紅茶"});
    EXPECT_EQ(pole.text(), "\fA級錫 X    1      30小計:" + blanks(13) + "60") << "never half a character";
}

TEST_F(PoleDisplay, TheTilesAndTheShortMenuHaveTheirOwnSwitchesAndTexts) {
    // Emptying the order first makes the total that of one sale, whatever was sold before.
    const auto sold = [&](const TileProfile& tile) {
        shop.order.opitem_v.clear();
        sellGoods(shop.form.till, tile, "TEA");
        return pole.text();
    };
    shop.set(panel::poleDisplay, "2");
    shop.set({'6', 380, 4}, "2110");
    EXPECT_EQ(sold(thobj), "\fPRICE:  30" + blanks(20) + "TOTAL:  30");
    shop.set({'6', 380, 4}, "1110");
    EXPECT_EQ(sold(thobj), "\fPRICE:  30TOTAL");
    shop.set({'6', 380, 4}, "3110");
    EXPECT_EQ(sold(thobj), "");
    EXPECT_EQ(sold(thobjp), "");

    shop.switchOn({panel::plainPoleDisplay, panel::plainPoleChinese});
    const QString lines = "\f錫蘭紅茶" + blanks(22) + "Ｘ　　　　１　　　　　　　３０";
    EXPECT_EQ(sold(thobjp), lines + "小計：　　　　　　　　　　３０");
    shop.rows("tsmenui", "tsmno pkno saleprice", {{"S", 1, 30}});
    // The order is not emptied here, so the total adds up to 60. The label takes 8 half-width
    // columns and the rest is full-width: 8 + 2 + 16 + 4 = 30.
    sellShortMenuItem(shop.form.till, "S", 1, "錫蘭紅茶");
    EXPECT_EQ(pole.text(), lines + "Subtotal：　　　　　　　　６０");
    shop.set(panel::plainPoleChinese, "1");
    EXPECT_EQ(sold(thobjp), "\fPRICE:            30TOTAL:            30");
}

TEST_F(PoleDisplay, TheSaleStandsWhenTheDisplayCannotShowIt) {
    QString signs;
    // From '!' to '~' there are 94 signs, which in full width fill exactly 188 columns. A blank in
    // the line would therefore betray a sign that was not converted.
    for (char sign = '!'; sign <= '~'; ++sign)
        signs += sign;
    const Decimals decimals(shop.settings());
    EXPECT_FALSE(poleWrites({.width = 188}, {signs}, decimals)[1].contains(' ')) << "every sign has a full-width form";

    // The bowl is a surrogate pair in a QString, yet it must give one question mark and not two,
    // or the padding behind it would shift.
    shop.source().update("tsmmg", {{"pkno", 13}}, {{"goodname2", "牛肉汤🍜"}});
    shop.touch({"飲料", "牛肉汤🍜"});
    EXPECT_EQ(pole.text(), "\f牛肉??" + blanks(10) + "X    1      45小計:" + blanks(23) + "45")
        << "what Big5 lacks shows as a question mark, in its own width";
    shop.set(panel::poleLayout, "1");
    shop.touch({"牛肉汤🍜"});
    EXPECT_TRUE(pole.text().startsWith("\f牛肉？？" + blanks(22) + "Ｘ"));
    // Neither port can be opened. Both sales must still count, without a message: four at 45 make
    // 180, while the pole receives nothing of the last two.
    for (const char* port : {"99", ""}) {
        shop.form.till.variables.pdispport = {port};
        shop.touch({"牛肉汤🍜"});
    }
    EXPECT_EQ(shop.messages(), QStringList());
    EXPECT_EQ(shop.order.boxes.total, 180);
    EXPECT_EQ(pole.text(), "");
}

} // namespace
} // namespace nv::touch
