/*
 * Works the rental, return and charge forms as a clerk does and checks what reaches the tables. A
 * return books its quantities on the lines of the rental slip, and a payment marks the lines of a
 * charge slip, so these rows change while another form still shows them. The tests therefore keep
 * forms open with old data, or add a second station, and check that saving, copying and deleting
 * go by the stored rows.
 */
#include "support/clerk.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

class RentalForms : public testing::Test {
protected:
    RentalForms() {
        office.add("ctm", {{"ctmno", "M00001"}, {"ctmname", "王小明"}});
        office.add("goods", {{"goodno", "G1"}, {"goodname", "折疊椅"}, {"unit", "張"}});
        office.add("goods", {{"goodno", "G2"}, {"goodname", "帳篷"}, {"unit", "頂"}});
        office.settings().set(setting::rentalVoucherAccount, "4102");
    }

    /// Lends ten chairs on B00001 and takes four back on R00001, through the forms, which are then closed.
    void lendTenChairsAndTakeFourBack() {
        auto rental = clerk.open("borrow").press("newbtn").type("ctmno", "M00001").key(Qt::Key_Tab);
        rental.typeCell(0, "goodno", "G1").typeCell(0, "tradeqty", "10").key(Qt::Key_F3);
        auto giving = clerk.open("retbor").press("newbtn").type("otradeno", "B00001").key(Qt::Key_Tab).click(".....");
        giving.typeCell(0, "returqty", "4").key(Qt::Key_F3);
        giving.press("closebtn");
        rental.press("closebtn");
        // Reading the messages also removes them, so a test does not meet those of this
        // preparation.
        office.messages();
    }

    Office office;
    Clerk clerk{office};
};

TEST_F(RentalForms, GoodsGoOutComeBackAndTheirRentIsPosted) {
    auto rental = clerk.open("borrow").press("newbtn").type("ctmno", "M00001").key(Qt::Key_Tab);
    rental.typeCell(0, "goodno", "G1").typeCell(0, "tradeqty", "10").typeCell(0, "saleprice", "15");
    rental.typeCell(1, "goodno", "G2").typeCell(1, "tradeqty", "1").typeCell(1, "saleprice", "500").key(Qt::Key_F3);
    EXPECT_THAT(office.column("britem", "tradeno"), ElementsAre("B00001", "B00001"));

    rental.click("轉收支單");
    EXPECT_THAT(office.messages(), Contains(Says("轉收支單成功")));
    // The rent is quantity times price over the lines: 10 x 15 + 1 x 500 = 650.
    EXPECT_THAT(office.column("cash", "tpricea"), ElementsAre("650"));
    EXPECT_THAT(office.column("borrow", "cashno"), ElementsAre("A00001"));
    EXPECT_EQ(rental.text("cashno"), "A00001");

    // The return takes its lines and its member from the rental slip, so only the quantities are
    // typed.
    auto giving = clerk.open("retbor").press("newbtn").type("otradeno", "B00001").key(Qt::Key_Tab).click(".....");
    EXPECT_THAT(giving.column("goodno"), ElementsAre("G1", "G2"));
    EXPECT_EQ(giving.text("ctmno"), "M00001");
    giving.typeCell(0, "returqty", "4").typeCell(1, "returqty", "1").key(Qt::Key_F3);
    EXPECT_THAT(office.column("britem", "retqty"), ElementsAre("4", "1"));
    // A line is closed once everything lent is back: G2 with 1 of 1, but not G1 with 4 of 10.
    EXPECT_THAT(office.column("britem", "closemark"), ElementsAre("N", "Y"));

    giving.press("closebtn");
    // The slip saved again with the lines the clerk saw keeps what came back meanwhile.
    rental.press("editbtn").typeCell(0, "desc2", "藍色").key(Qt::Key_F3);
    EXPECT_THAT(office.column("britem", "retqty"), ElementsAre("4", "1"));
    rental.press("closebtn");

    giving = clerk.open("retbor");
    giving.press("editbtn").typeCell(0, "returqty", "10").key(Qt::Key_F3);
    // The corrected quantity replaces the earlier one: 10, not 4 + 10.
    EXPECT_THAT(office.column("britem", "retqty"), ElementsAre("10", "1"));
    EXPECT_THAT(office.column("britem", "closemark"), ElementsAre("Y", "Y"));

    // The answer has to be waiting before the button is pressed, as the delete asks for
    // confirmation.
    office.answer(Answer::Yes);
    giving.press("delbtn");
    EXPECT_THAT(office.column("britem", "retqty"), ElementsAre("0", "0"));
    EXPECT_THAT(office.column("britem", "closemark"), ElementsAre("N", "N"));
}

TEST_F(RentalForms, TheSameGoodsTwiceIsRefusedAndTheInputKept) {
    auto rental = clerk.open("borrow").press("newbtn");
    rental.typeCell(0, "goodno", "G1").typeCell(0, "tradeqty", "1").typeCell(1, "goodno", "G1");
    rental.typeCell(1, "tradeqty", "2").key(Qt::Key_F3);
    EXPECT_THAT(office.messages(), Contains(Says("品項代號重複")));
    EXPECT_TRUE(office.column("borrow", "tradeno").isEmpty());
    EXPECT_THAT(rental.column("goodno"), ElementsAre("G1", "G1"));
    EXPECT_THAT(office.column("seqno", "borroseqno"), ElementsAre("")) << "no number is spent";
}

TEST_F(RentalForms, ACopiedChargeLineStartsOpenAndASlipKeepsItsPayments) {
    office.add("costi", {{"itemno", "A01"}, {"itemname", "常年會費"}});
    auto slip = clerk.open("charge").press("newbtn").type("ctmno", "M00001").key(Qt::Key_Tab);
    slip.typeCell(0, "itemno", "A01").typeCell(0, "amount", "1200").typeCell(0, "exdate", "0114.03.15").key(Qt::Key_F3);
    // A payment is stored at another station meanwhile.
    office.store().execute("update chargei set payamo = 1200, clsmark = 1, clsnote = '已繳'");
    // Changes the remark and copies the line. The save must keep the payment on the original,
    // which the form does not know of, and must not carry it to the copy.
    slip.press("editbtn").typeCell(0, "rem", "年費").press("scmdbtn3").key(Qt::Key_F3);
    EXPECT_THAT(office.column("chargei", "payamo"), ElementsAre("1200", "0"));
    EXPECT_THAT(office.column("chargei", "clsmark"), ElementsAre("1", "0"));
    EXPECT_THAT(office.column("chargei", "clsnote"), ElementsAre("已繳", ""));
    // The copy counts in the slip's total: 1200 + 1200.
    EXPECT_THAT(office.column("charge", "tamount"), ElementsAre("2400"));
}

TEST_F(RentalForms, ADeleteTakesBackWhatIsStoredAndNotWhatTheFormShows) {
    lendTenChairsAndTakeFourBack();
    // Opened before the colleague's change, so that it goes on showing 4 while 2 is stored.
    auto giving = clerk.open("retbor");
    Office second(office);
    Clerk colleague(second);
    colleague.open("retbor").press("editbtn").typeCell(0, "returqty", "2").key(Qt::Key_F3);
    EXPECT_THAT(office.column("britem", "retqty"), ElementsAre("2"));

    EXPECT_THAT(giving.column("returqty"), ElementsAre("4")) << "as this station read it";
    office.answer(Answer::Yes);
    giving.press("delbtn");
    EXPECT_TRUE(office.column("retbor", "tradeno").isEmpty());
    // Taking back the 4 on the screen would leave -2; the stored 2 gives 0.
    EXPECT_THAT(office.column("britem", "retqty"), ElementsAre("0"));
}

TEST_F(RentalForms, ACopiedRentalLineStartsWithNothingReturned) {
    lendTenChairsAndTakeFourBack();
    clerk.open("borrow")
        .press("editbtn")
        .clickCell(0, "desc2")
        .press("scmdbtn3")
        .typeCell(1, "goodno", "G2")
        .key(Qt::Key_F3);
    EXPECT_THAT(office.column("britem", "goodno"), ElementsAre("G1", "G2"));
    EXPECT_THAT(office.column("britem", "tradeqty"), ElementsAre("10", "10"));
    EXPECT_THAT(office.column("britem", "retqty"), ElementsAre("4", "0"));
    EXPECT_THAT(office.column("britem", "closemark"), ElementsAre("N", ""));
    EXPECT_EQ(office.column("britem", "retdate").value(1), "");
}

} // namespace
} // namespace nv::test

namespace nv::test {
namespace {

TEST_F(RentalForms, ATypedNumberThatIsBlankIsRefusedAndOneTakenMeanwhileFailsTheSave) {
    // With this setting the clerk types the slip number, so a blank one is refused at the save.
    office.settings().set(setting::chargeSerial, "1");
    office.add("charge", {{"tradeno", "C1"}, {"ctmno", "M00001"}});
    office.add("costi", {{"itemno", "A01"}});
    auto slip = clerk.open("charge").press("newbtn");
    slip.typeCell(0, "itemno", "A01").typeCell(0, "amount", "100").key(Qt::Key_F3);
    EXPECT_THAT(office.messages(), Contains(Says("不可空白")));
    slip.type("tradeno", "C2").key(Qt::Key_Tab);
    // Comes after the Tab, so the number was still free when it was typed and the clash first
    // appears at the save.
    office.store().execute("insert into charge (tradeno) values ('C2')"); // another station is quicker
    slip.key(Qt::Key_F3);
    // Exactly one message, because the earlier refusal was removed when it was read.
    EXPECT_THAT(office.messages(), ElementsAre("存檔不成功!請檢查及重新輸入!(01111111111)"));
    EXPECT_EQ(slip.form().mode(), EditMode::Browse);
    // The failed save leaves no lines behind under the other station's slip.
    EXPECT_TRUE(office.column("chargei", "tradeno").isEmpty());
}

} // namespace
} // namespace nv::test

namespace nv::test {
namespace {

TEST_F(RentalForms, AClosingNoteOnlyTakesAPhrase) {
    office.add("costi", {{"itemno", "A01"}});
    office.add("phrase", {{"phraseno", "00001"}, {"phrasename", "減免"}});
    office.add("charge", {{"tradeno", "C1"}, {"ctmno", "M00001"}});
    office.add("chargei", {{"tradeno", "C1"}, {"line_no", 1}, {"itemno", "A01"}, {"clsnote", "已繳"}});
    auto slip = clerk.open("charge");
    slip.doubleClickCell(0, "clsnote");
    EXPECT_FALSE(clerk.isOpen("seekphra")) << "only while editing";
    slip.press("editbtn").doubleClickCell(0, "clsnote");
    // Picking a phrase adds it to the end of the note and keeps what was there.
    clerk.window("seekphra").doubleClickCell(0, "phrasename");
    slip.key(Qt::Key_F3);
    EXPECT_THAT(office.column("chargei", "clsnote"), ElementsAre("已繳減免"));
}

} // namespace
} // namespace nv::test
