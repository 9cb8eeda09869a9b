/*
 * Drives the fee forms as a clerk would, by typing, keys and button presses, then reads the stored
 * tables, the messages and the printouts. Charge plans become a charge slip, a payment is spread
 * over the slip's open lines, and saving it updates those lines and writes a cash voucher.
 * chargeThePlans() has to run before pay(), which brings in the lines that the batch stored and
 * returns the form unsaved, leaving F3 to the test. Where two stations matter, a second Office is
 * built from the first and works on the same tables.
 */
#include "core/scripting/program_run.h"
#include "support/clerk.h"

#include "support/refused_writes.h"
#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

// A member's yearly fees, from the charge plans to the receipt, through the forms that the clerk uses.
class FeeRoad : public testing::Test {
protected:
    FeeRoad() {
        office.add("ctm", {{"ctmno", "M00001"}, {"ctmname", "王小明"}, {"addressc", "台北市中正區成功路20巷112號"}});
        office.add("costi", {{"itemno", "A01"}, {"itemname", "常年會費"}});
        office.add("costi", {{"itemno", "A02"}, {"itemname", "管理費"}});
        // Two yearly fees, 1200 and 600, fall due on 15 March. The sums in the tests below follow
        // from these.
        for (const auto& [line, item, amount] : {std::tuple{1, "A01", 1200}, {2, "A02", 600}})
            office.add("mebplani", {{"ctmno", "M00001"},
                                    {"line_no", line},
                                    {"itemno", item},
                                    {"amount", amount},
                                    {"plantype", "一年一次"},
                                    {"planmonth", 3},
                                    {"planday", 15},
                                    {"rem1", "年度費用"}});
    }

    /// Charges the plans in batch.
    void chargeThePlans() {
        // The order matters: the lines are fetched, then ticked, then saved, since a batch with
        // nothing ticked is refused.
        auto batch = clerk.open("chargeall");
        batch.choose("plantype", "一年一次").press("getbtn").press("allbtn").press("savebtn");
        EXPECT_FALSE(batch.isOpen()) << "No after the save closes the form";
    }

    /// A new payment of cash, with the member's open lines brought in and the cash spread over them.
    Window pay(const QString& cash) {
        auto form = clerk.open("paycharge").press("newbtn").type("ctmno", "M00001").key(Qt::Key_Tab);
        // The cash has to be in the form before the settlement is clicked, because that is the sum
        // it spreads over the lines.
        form.type("cashpay", cash).key(Qt::Key_Tab).click("帶入資料");
        // The bounds are typed in the Republic of China's years. 0114 is 2025, so the whole year
        // is taken and both March dues come in.
        clerk.window("getcharge")
            .type("pchoice_x1.xbeginno", "0114.01.01")
            .type("pchoice_x1.xendno", "0114.12.31")
            .press("okbtn");
        form.click("自動沖帳");
        return form;
    }

    // Declared before clerk, which is built from it: members are constructed in the order they are
    // declared.
    Office office;
    Clerk clerk{office};
};

TEST_F(FeeRoad, PlansAreChargedNoticedPaidPostedAndReceipted) {
    chargeThePlans();
    EXPECT_THAT(office.column("charge", "tamount"), ElementsAre("1800"));
    EXPECT_THAT(office.column("chargei", "exdate"), ElementsAre("2025-03-15", "2025-03-15"));

    clerk.open("ppaidadv").press("prvbtn");
    EXPECT_THAT(office.printout().lines(), Contains(Says("1,800")));

    auto form = pay("1500");
    EXPECT_THAT(form.column("tpay"), ElementsAre("1200", "300"));
    // The column shows what was owed before this payment, so spreading the cash leaves it at 1200
    // and 600.
    EXPECT_THAT(form.column("目前未收"), ElementsAre("1200", "600"));
    form.key(Qt::Key_F3);

    // 1,500 settles the fee of 1,200 in full and 300 of the 600.
    EXPECT_THAT(office.column("chargei", "payamo"), ElementsAre("1200", "300"));
    EXPECT_THAT(office.column("chargei", "clsmark"), ElementsAre("1", "0"));
    EXPECT_THAT(office.column("paycharge", "totpay"), ElementsAre("1500"));
    // Saving the payment also writes a voucher: one cash row for the whole 1500 and a cashi row
    // for each fee paid.
    EXPECT_THAT(office.column("paycharge", "cashno"), ElementsAre("A00001"));
    EXPECT_THAT(office.column("cash", "tpricea"), ElementsAre("1500"));
    EXPECT_THAT(office.column("cashi", "itemno"), ElementsAre("A01", "A02"));
    EXPECT_THAT(office.column("cashi", "tpricea"), ElementsAre("1200", "300"));

    clerk.open("preceipt").press("prvbtn");
    const QStringList receipt = office.printout().lines();
    // The amount in words, one thousand five hundred.
    EXPECT_THAT(receipt, Contains(Says("壹仟伍佰圓整")));
    EXPECT_THAT(receipt, Contains(Says("王小明")));

    clerk.open("ppaidadv").press("prvbtn");
    // Three hundred in words, what remains of the second fee: 600 - 300.
    EXPECT_THAT(office.printout().lines(), Contains(Says("參佰圓整"))) << "only what is still due";
}

TEST_F(FeeRoad, ABlankPlanTypeIsRefusedAndTheListStaysAsItWas) {
    auto batch = clerk.open("chargeall");
    batch.choose("plantype", "一年一次").press("getbtn");
    EXPECT_THAT(batch.column("itemno"), ElementsAre("A01", "A02"));
    // A refused choice stops before the list is touched, while a valid type that no plan has,
    // chosen further down, empties it.
    batch.choose("plantype", "").press("getbtn");
    EXPECT_THAT(office.messages(), ElementsAre("收費方式不可為空白，請輸入資料"));
    EXPECT_THAT(batch.column("itemno"), ElementsAre("A01", "A02"));
    batch.choose("plantype", "一月一次").press("getbtn");
    // The earlier refusal isn't expected here again: a reading of the messages holds what came
    // since the one before.
    EXPECT_THAT(office.messages(), ElementsAre("此期間無資料"));
    EXPECT_THAT(batch.column("itemno"), testing::IsEmpty());
}

TEST_F(FeeRoad, ARecordThatASiteProgramHoldsLockedAtAnotherStationStopsNoSaveOfAnythingElse) {
    office.add("ctm", {{"ctmno", "M00002"}, {"ctmname", "許功蓋"}});
    chargeThePlans();
    Office second(office);
    ProgramRun held(second.station());
    // Locks one customer, M00002, and one fee item, A01. The locks last as long as the program
    // run, which here is to the end of the test.
    held.host().runCommand("openfile('ctm'); go(2); lockrdb(); openfile('costi'); go(1); lockrdb();", held.scope());

    clerk.open("ctm").press("newbtn").type("ctmname", "新客").key(Qt::Key_F3).press("closebtn");
    clerk.open("meb").press("editbtn").type("petname", "小明").key(Qt::Key_F3).press("closebtn");
    // The payment uses the locked item A01 but doesn't change its record, so the lock mustn't hold
    // it up.
    pay("1500").key(Qt::Key_F3).press("closebtn");
    const QStringList saved = office.messages();
    EXPECT_THAT(saved, testing::Each(testing::AllOf(Says("存檔"), testing::Not(Says("鎖定")))));
    EXPECT_THAT(office.column("ctm", "ctmname"), Contains("新客"));
    EXPECT_THAT(office.column("ctm", "petname"), Contains("小明"));
    EXPECT_THAT(office.column("paycharge", "totpay"), ElementsAre("1500"));

    // The locked customer's save waits, and given up it fails whole.
    office.store().setLockPatience(std::chrono::milliseconds(10));
    office.answer(Answer::Cancel);
    // The first record and then the next one lead to M00002, the customer locked above.
    auto form = clerk.open("ctm").press("topbtn").press("nextbtn").press("editbtn").type("ctmname", "改名");
    form.key(Qt::Key_F3);
    EXPECT_THAT(office.messages(), ElementsAre("目前記錄被鎖定,請重試", Says("存檔不成功")));
    EXPECT_THAT(office.column("ctm", "ctmname"), testing::Not(Contains("改名")));
}

TEST_F(FeeRoad, ABatchThatMeetsATableLockedAtAnotherStationWaitsAndIsStoredWholeOnceItIsFree) {
    Office second(office);
    ProgramRun held(second.station());
    // The lock covers the whole chargei table and leaves charge free. That charge is empty after
    // the failure shows that slip and lines are stored together or not at all.
    held.host().runCommand("openfile('chargei'); lockfdb();", held.scope());
    office.store().setLockPatience(std::chrono::milliseconds(10));
    office.answer(Answer::Cancel);
    auto batch = clerk.open("chargeall");
    batch.choose("plantype", "一年一次").press("getbtn").press("allbtn").press("savebtn");
    EXPECT_THAT(office.messages(), ElementsAre("目前檔案被鎖定,請重試", Says("存檔不成功")))
        << "the batch waits with the lock's question, and given up it fails";
    EXPECT_TRUE(office.column("charge", "ctmno").isEmpty());
    EXPECT_TRUE(office.column("chargei", "itemno").isEmpty());

    held.host().runCommand("unlockdb();", held.scope());
    // The lines are fetched and ticked anew, because a failed batch leaves its lines unticked.
    batch.press("getbtn").press("allbtn").press("savebtn");
    EXPECT_THAT(office.column("chargei", "itemno"), ElementsAre("A01", "A02"));
}

TEST_F(FeeRoad, AnEditRewritesAndADeleteReopensUnderTheSameNumbers) {
    chargeThePlans();
    pay("1500").key(Qt::Key_F3);
    auto form = clerk.window("paycharge");

    // The second line goes from 300 to 100 to match the new cash, 1200 + 100 = 1300.
    form.press("editbtn").type("cashpay", "1300").key(Qt::Key_Tab).typeCell(1, "tpay", "100").key(Qt::Key_F3);
    // The old payment is taken back before the new one counts. Added on top, the second line would
    // show 300 + 100 = 400.
    EXPECT_THAT(office.column("chargei", "payamo"), ElementsAre("1200", "100"));
    EXPECT_THAT(office.column("paycharge", "cashino"), ElementsAre("P00001"));
    EXPECT_THAT(office.column("cash", "tradeno"), ElementsAre("A00001"));
    EXPECT_THAT(office.column("cash", "tpricea"), ElementsAre("1300"));
    EXPECT_THAT(office.column("cashi", "tpricea"), ElementsAre("1200", "100"));

    // The answer is queued first, since the delete asks its question while the button is being
    // pressed.
    office.answer(Answer::Yes);
    form.press("delbtn");
    EXPECT_TRUE(office.column("paycharge", "cashino").isEmpty());
    EXPECT_THAT(office.column("chargei", "payamo"), ElementsAre("0", "0"));
    // The first line had been closed as paid in full, and taking the payment back opens it again.
    EXPECT_THAT(office.column("chargei", "clsmark"), ElementsAre("0", "0"));
    EXPECT_THAT(office.column("cash", "tradeno"), ElementsAre("A00001")) << "the voucher stays";
}

TEST_F(FeeRoad, ADeleteTakesBackWhatIsStoredAndNotWhatTheFormShows) {
    chargeThePlans();
    auto form = pay("1500").key(Qt::Key_F3);
    office.messages();
    Office second(office);
    Clerk colleague(second);
    // The colleague lowers the second line from 300 to 100 in the store, while the first station's
    // form goes on showing 300.
    colleague.open("paycharge").press("editbtn").typeCell(1, "tpay", "100").key(Qt::Key_F3);
    EXPECT_THAT(office.column("chargei", "payamo"), ElementsAre("1200", "100"));

    EXPECT_THAT(form.column("tpay"), ElementsAre("1200", "300")) << "as this station read it";
    office.answer(Answer::Yes);
    form.press("delbtn");
    EXPECT_TRUE(office.column("paycharge", "cashino").isEmpty());
    // Taking back the 300 on the form would leave 100 - 300 = -200. Zero shows that the stored 100
    // was used.
    EXPECT_THAT(office.column("chargei", "payamo"), ElementsAre("0", "0"));
}

TEST_F(FeeRoad, AFailedSaveChangesOnlyTheCounters) {
    chargeThePlans();
    // No condition is given, so any payment line is refused, and the save fails after its numbers
    // are drawn.
    refuseInserts(office.store(), "paychai");
    auto form = pay("1500");
    form.key(Qt::Key_F3);
    EXPECT_THAT(office.messages(), Contains(Says("存檔不成功")));
    EXPECT_THAT(office.column("chargei", "payamo"), ElementsAre("0", "0"));
    EXPECT_TRUE(office.column("paycharge", "cashino").isEmpty());
    EXPECT_TRUE(office.column("cash", "tradeno").isEmpty());
    // The counters keep the numbers drawn by the failed save, though no payment or voucher carries
    // them.
    EXPECT_THAT(office.column("seqno", "paychaseq"), ElementsAre("P00001"));
    EXPECT_THAT(office.column("seqno", "casseqno"), ElementsAre("A00001"));
}

TEST_F(FeeRoad, AutomaticSettlementSpreadsTheChequeTypedInItsDialog) {
    chargeThePlans();
    auto form = pay("1000");
    EXPECT_THAT(form.column("tpay"), ElementsAre("1000", "0"));
    form.press("chkbtn");
    clerk.window("cashckin").type("checkno", "AB123").type("checkpay", "500").press("okbtn");
    // The settlement starts over with cash and cheque together, 1000 + 500. The first line rises
    // from 1000 to its full 1200 and the second gets the remaining 300.
    form.click("自動沖帳");
    EXPECT_EQ(form.text("totpay"), "1500");
    EXPECT_THAT(form.column("tpay"), ElementsAre("1200", "300"));
}

TEST_F(FeeRoad, TheChequeDialogChangesNothingWhileBrowsing) {
    chargeThePlans();
    pay("1500").key(Qt::Key_F3);
    auto form = clerk.window("paycharge");
    // After the save the form is browsing and not editing. The dialog still opens, but its fields
    // are locked and its OK must store nothing.
    form.press("chkbtn");
    auto cheque = clerk.window("cashckin");
    EXPECT_FALSE(cheque.isUsable("checkno"));
    cheque.press("okbtn");
    EXPECT_THAT(office.column("paycharge", "paydate"), ElementsAre(""));
}

} // namespace
} // namespace nv::test

namespace nv::test {
namespace {

TEST_F(FeeRoad, AChargeLineIsPickedAmongTheMembersOpenLines) {
    chargeThePlans();
    // An open line of another member, which the list must leave out.
    office.add("chargei", {{"tradeno", "C00009"}, {"ctmno", "M00002"}, {"itemno", "A01"}, {"amount", 5}});
    auto form = clerk.open("paycharge").press("newbtn");
    // Without a member there is nothing to choose from, so the form asks for the member's code
    // first.
    form.doubleClickCell(0, "tradeno");
    EXPECT_THAT(office.messages(), Contains(Says("請輸入會員代號")));
    form.type("ctmno", "M00001").key(Qt::Key_Tab).doubleClickCell(0, "tradeno");
    auto list = clerk.window("seekchargei");
    EXPECT_THAT(list.column("itemno"), ElementsAre("A01", "A02")) << "only the member's open lines";
    // The second line of the list is picked into the first row of the form, so A02 with its 600
    // shows that the line clicked was taken and not the first one.
    list.doubleClickCell(1, "tradeno");
    EXPECT_EQ(form.cell(0, "tradeno"), "C00001");
    EXPECT_EQ(form.cell(0, "itemno"), "A02");
    EXPECT_EQ(form.cell(0, "exdate"), "0114.03.15");
    EXPECT_EQ(form.cell(0, "目前未收"), "600");
}

TEST_F(FeeRoad, TheSlipSearchGoesToTheFirstSlipWhenNothingIsFound) {
    chargeThePlans();
    office.add("charge", {{"tradeno", "C00002"}, {"ctmno", "M00001"}, {"datadate", Date(2025, 6, 20)}});
    // Starting at the last slip makes the later return to C00001 visible as a move.
    auto form = clerk.open("charge").press("endbtn");
    EXPECT_EQ(form.text("tradeno"), "C00002");
    form.press("seabtn");
    // The search begins on 17 June, a day after the batch's slip C00001 is dated, so that slip
    // isn't a match either. With nothing found, no list opens and the form goes to the first slip.
    clerk.window("chargesfmt").type("xbeginno", "0114.06.17").press("okbtn");
    EXPECT_EQ(form.text("tradeno"), "C00001") << "the later slip lies past the working date";
    EXPECT_FALSE(clerk.isOpen("lookcharge"));
}

} // namespace
} // namespace nv::test
