/*
 * These tests drive the prospect form as a clerk would, with buttons, typing and F3, then check
 * the stored tables and the messages shown. They follow a prospect's number from the preview on a
 * new record to the number saved, which depends on the prefix setting, the counter in `seqno` and
 * the codes already in `ctmp`. They also cover the product lines saved with a prospect in
 * `cpitem`, the transfer into `ctm`, the phrase picker and the search.
 */
#include "support/clerk.h"

#include "support/refused_writes.h"
#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ProspectForm : public testing::Test {
protected:
    // Both settings must be in place before a test opens the form, since new numbers take their
    // prefix from them.
    ProspectForm() {
        office.settings().set(setting::prospectSerial, "0");
        office.settings().set(setting::prospectPrefix, "P");
    }

    // Adds a counter row and doesn't update one, so a test calls it at most once.
    void counterAt(const QString& number) { office.add("seqno", {{"ctmpseqno", number}}); }

    Office office;
    // Declared after `office` because it is built from it; members are initialised in the order of
    // declaration.
    Clerk clerk{office};
};

// The preview is the counter plus one, while saving also looks at the stored codes and takes the
// higher of the two plus one. In the first case the counter 5 previews P00006, but the stored
// P00012 makes the saved number P00013. In the fourth the counter's own letter gives way to the
// prefix set, and its digits go on: A00007 leads to B00008.
TEST_F(ProspectForm, NumbersPassTheHighestStoredNumberOfThePrefix) {
    const struct {
        const char *prefix, *counter;
        std::vector<const char*> stored;
        const char *preview, *saved;
    } cases[] = {
        {"P", "P00005", {"P00001", "P00012"}, "P00006", "P00013"},
        {"P", "P00020", {"P00012"}, "P00021", "P00021"},
        // Other prefixes, lengths and non-digits are no serials of the prefix.
        {"P", "P00002", {"Q00050", "P000123", "P0001A"}, "P00003", "P00003"},
        {"B", "A00007", {}, "B00008", "B00008"},
        // A blank prefix is a prefix like any other.
        {" ", " 00003", {" 00007"}, " 00004", " 00008"},
    };
    for (const auto& [prefix, counter, stored, preview, saved] : cases) {
        SCOPED_TRACE(counter);
        // Hides the fixture's office, so that each case has its own counter and prospects and no
        // number carries over from the case before.
        Office office;
        office.settings().set(setting::prospectSerial, "0");
        office.settings().set(setting::prospectPrefix, prefix);
        office.add("seqno", {{"ctmpseqno", counter}});
        for (const char* code : stored)
            office.add("ctmp", {{"ctmno", code}});
        Clerk clerk(office);
        auto form = clerk.open("ctmp").press("newbtn");
        EXPECT_EQ(form.text("ctmno"), preview);
        EXPECT_FALSE(form.isUsable("ctmno"));
        form.type("ctmname", "新客戶").key(Qt::Key_F3);
        // The field must show the number really saved, which may differ from the preview, and the
        // counter must move on to the same number.
        EXPECT_EQ(form.text("ctmno"), saved);
        EXPECT_EQ(office.store().selectValue("select ctmpseqno from seqno").text(), saved);
        EXPECT_EQ(office.store().selectValue("select ctmno from ctmp where ctmname = '新客戶'").text(), saved);
    }
}

TEST_F(ProspectForm, EditingKeepsTheNumberAndTheCounter) {
    counterAt("P00004");
    office.add("ctmp", {{"ctmno", "P00002"}, {"ctmname", "甲"}});
    auto form = clerk.open("ctmp").press("editbtn").type("ctmname", "乙").key(Qt::Key_F3);
    EXPECT_THAT(office.column("ctmp", "ctmno"), ElementsAre("P00002"));
    EXPECT_THAT(office.column("ctmp", "ctmname"), ElementsAre("乙"));
    // A counter of P00005 here would mean that saving an edit had used up a number.
    EXPECT_THAT(office.column("seqno", "ctmpseqno"), ElementsAre("P00004"));
}

TEST_F(ProspectForm, LinesWithoutGoodsOrQuantityAreDroppedAndTheOthersCarryTheProspect) {
    office.add("goods", {{"goodno", "G1"}, {"goodname", "輪椅"}});
    // The year is counted from 1911, so 114.5.2 is stored as 2025-05-02.
    auto form = clerk.open("ctmp").press("newbtn").type("datadate", "114.5.2");
    form.click("使用產品");
    // Of the four lines typed, the first two have both a code and a quantity and are kept. The
    // third has a quantity of zero and the fourth has no code, so neither is stored.
    form.typeCell(0, "goodno", "G1").typeCell(0, "tradeqty", "3");
    form.typeCell(1, "goodno", "X9").typeCell(1, "tradeqty", "1");
    form.typeCell(2, "goodno", "G1").typeCell(2, "tradeqty", "0");
    form.typeCell(3, "tradeqty", "5").key(Qt::Key_F3);
    EXPECT_THAT(office.column("cpitem", "goodno"), ElementsAre("G1", "X9"));
    // A code that no goods have is taken, with no name.
    EXPECT_THAT(office.column("cpitem", "goodname"), ElementsAre("輪椅", ""));
    // The lines were typed before the prospect was saved, so its number and date must be written
    // into them on saving. With no counter and no stored prospect, the first number is P00001.
    EXPECT_THAT(office.column("cpitem", "ctmno"), ElementsAre("P00001", "P00001"));
    EXPECT_THAT(office.column("cpitem", "datadate"), ElementsAre("2025-05-02", "2025-05-02"));
}

TEST_F(ProspectForm, TransferCopiesTheSharedFieldsOnce) {
    office.add("ctmp", {{"ctmno", "P00001"},
                        {"ctmname", "鼎宏物流"},
                        {"tel1", "02-1234"},
                        {"addressc", "台北市"},
                        {"email", "a@b.tw"},
                        {"datadate", Date(2024, 3, 1)},
                        {"ectmname", "Dinghong"},
                        {"motel2", "0912"},
                        {"gradeno", "A"},
                        {"okrate", 70},
                        {"rem", "長期客戶"}});
    office.add("cpitem", {{"ctmno", "P00001"}, {"line_no", 1}, {"goodno", "G1"}, {"tradeqty", 2}});
    auto form = clerk.open("ctmp");

    form.press("tranbtn");
    EXPECT_THAT(office.messages(), ElementsAre("轉檔成功!"));
    const auto customer = office.store().find("ctm", "ctmno", "P00001");
    ASSERT_TRUE(customer);
    EXPECT_EQ(customer->text("ctmname"), "鼎宏物流");
    EXPECT_EQ(customer->text("addressc"), "台北市");
    EXPECT_EQ(customer->text("ectmname"), "Dinghong");
    EXPECT_EQ(customer->text("motel2"), "0912");
    EXPECT_EQ(customer->text("rem"), "長期客戶");
    EXPECT_EQ(customer->date("datadate"), Date(2024, 3, 1));
    // The prospect row holds no `ckindno`, and the transfer must not make one up.
    EXPECT_TRUE(customer->isBlank("ckindno"));
    // The transfer copies and doesn't move: the prospect and its product lines stay where they
    // were.
    EXPECT_THAT(office.column("ctmp", "ctmno"), ElementsAre("P00001"));
    EXPECT_THAT(office.column("cpitem", "ctmno"), ElementsAre("P00001"));

    form.press("tranbtn");
    // Only the second message is expected, as reading the messages after the first transfer has
    // already taken that one.
    EXPECT_THAT(office.messages(), ElementsAre("此潛在客戶管理系統已轉客戶基本資料"));
    EXPECT_THAT(office.column("ctm", "ctmno"), ElementsAre("P00001"));
}

// The leading blank is part of the number; trimming it would store the customer under another
// code.
TEST_F(ProspectForm, AProspectNumberedUnderABlankPrefixIsTransferredUnderItsNumber) {
    office.add("ctmp", {{"ctmno", " 00001"}, {"ctmname", "空白字首"}});
    clerk.open("ctmp").press("tranbtn");
    EXPECT_THAT(office.messages(), ElementsAre("轉檔成功!"));
    EXPECT_TRUE(office.store().contains("ctm", "ctmno", " 00001"));
}

TEST_F(ProspectForm, ATransferThatTheCustomersRefuseLeavesNothing) {
    office.add("ctmp", {{"ctmno", "P00001"}, {"ctmname", "甲"}});
    // Makes the insert into `ctm` fail, so that the transfer has to report the failure.
    refuseInserts(office.store(), "ctm");
    clerk.open("ctmp").press("tranbtn");
    EXPECT_THAT(office.messages(), ElementsAre("存檔不成功,請重存!"));
    EXPECT_THAT(office.column("ctm", "ctmno"), IsEmpty());
}

TEST_F(ProspectForm, ATransferOfAProspectNotYetStoredWritesNothingAndSaysSo) {
    counterAt("P00000");
    // The record is never saved with F3, so the form shows a prospect that `ctmp` doesn't hold.
    auto form = clerk.open("ctmp").press("newbtn").type("ctmname", "未存");
    form.press("tranbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("此資料不在檔內")));
    EXPECT_THAT(office.column("ctm", "ctmno"), IsEmpty());
}

TEST_F(ProspectForm, TheDataSourceTakesPhrasesAndNoTyping) {
    office.add("phrase", {{"phraseno", "00001"}, {"phrasename", "展覽會"}});
    counterAt("P00000");
    auto form = clerk.open("ctmp").press("newbtn").type("dts", "亂打");
    EXPECT_EQ(form.text("dts"), "");
    form.doubleClick("dts");
    // The phrase window opens on the only phrase, so confirming takes it.
    clerk.window("seekphra").press("okbtn");
    EXPECT_EQ(form.text("dts"), "展覽會");
}

TEST_F(ProspectForm, SearchMovesToTheNumberOrTellsThatNoneHasIt) {
    for (const char* code : {"P00001", "P00002", "P00003"})
        office.add("ctmp", {{"ctmno", code}});
    auto form = clerk.open("ctmp").press("endbtn");

    form.press("seabtn");
    clerk.window("ctmpfmt").type("ctmno", "P00002").press("okbtn");
    EXPECT_EQ(form.text("ctmno"), "P00002");

    form.press("seabtn");
    // Escape leaves the form on the record it was showing.
    clerk.window("ctmpfmt").key(Qt::Key_Escape);
    EXPECT_EQ(form.text("ctmno"), "P00002");

    form.press("seabtn");
    // Confirming without a code finds nothing, and the form goes to the first prospect.
    clerk.window("ctmpfmt").press("okbtn");
    EXPECT_THAT(office.messages(), ElementsAre("檔內無此客戶資料"));
    EXPECT_EQ(form.text("ctmno"), "P00001");

    form.press("seabtn");
    // An unknown code is told on leaving the field, before the search is confirmed, and in other
    // words than above.
    clerk.window("ctmpfmt").type("ctmno", "P00009").key(Qt::Key_Tab);
    EXPECT_THAT(office.messages(), ElementsAre("此資料不在檔內"));
}

} // namespace
} // namespace nv::test
