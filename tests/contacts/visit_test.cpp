/*
 * Tests the visit record that is kept for a customer number, together with its pages of lines. The
 * fixture stores a customer, a product and a salesperson; the tests open ctmrec, fill the boxes
 * and grids, save with F3 and compare the stored tables. Each page has a grid and a table of its
 * own: xbrowse1 to xbrowse5 go with ctmcitem, ctmritem, ctmsitem, ctmaitem and ctmgitem. All of
 * them are tied to the record by the customer number, and the customer form shows the same lines.
 */
#include "support/clerk.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

class VisitFile : public testing::Test {
protected:
    VisitFile() {
        office.add("ctm", {{"ctmno", "M00001"},
                           {"ctmname", "大同商行"},
                           {"attention", "陳經理"},
                           {"tel1", "02-2345-6789"},
                           {"fax1", "02-2345-0000"},
                           {"email", "chen@example.com"},
                           {"posiname", "業務經理"},
                           {"motel", "02-8888-0000"},
                           {"motel2", "0912-345-678"}});
        office.add("goods", {{"goodno", "G1"}, {"goodname", "辦公椅"}});
        office.add("sales", {{"salesno", "U1"}, {"salesname", "林業務"}});
    }

    Office office;
    Clerk clerk{office};
};

// Saving without a number is refused and stores nothing, but the new record stays open and can be
// completed. The customer's data arrive when the number box is left. They are a starting point
// only: the contact typed afterwards is what gets stored.
TEST_F(VisitFile, ANewRecordIsPrefilledFromTheCustomerAndNeedsANumber) {
    auto form = clerk.open("ctmrec").press("newbtn");
    form.key(Qt::Key_F3);
    EXPECT_THAT(office.messages(), ElementsAre(Says("不可空白")));
    EXPECT_TRUE(office.column("ctmrec", "ctmno").isEmpty());

    form.type("ctmno", "M00001").key(Qt::Key_Tab);
    EXPECT_EQ(form.text("ctmname"), "大同商行");
    EXPECT_EQ(form.text("mcontact"), "陳經理");
    EXPECT_EQ(form.text("mtel"), "02-2345-6789");
    EXPECT_EQ(form.text("mmobile"), "0912-345-678");
    EXPECT_EQ(form.text("posin"), "業務經理");
    form.type("mcontact", "陳副理").key(Qt::Key_F3);
    EXPECT_THAT(office.column("ctmrec", "mcontact"), ElementsAre("陳副理"));
    EXPECT_THAT(office.column("ctmrec", "contype"), ElementsAre("1"));
    EXPECT_THAT(office.column("ctmrec", "datadate"), ElementsAre("2025-06-16"));

    // Reading the messages empties the list, so the check below sees nothing but the refusal of
    // the second record.
    office.messages();
    form.press("newbtn").type("ctmno", "M00001").key(Qt::Key_Tab);
    EXPECT_THAT(office.messages(), ElementsAre(Says("已存在")));
}

// The number need not belong to a customer on file. The name and contact stay empty and the record
// can still be saved.
TEST_F(VisitFile, ANumberWithoutACustomerIsTakenWithNothingPrefilled) {
    auto form = clerk.open("ctmrec").press("newbtn").type("ctmno", "X9").key(Qt::Key_Tab);
    EXPECT_EQ(form.text("ctmname"), "");
    EXPECT_EQ(form.text("mcontact"), "");
    form.key(Qt::Key_F3);
    EXPECT_THAT(office.column("ctmrec", "ctmno"), ElementsAre("X9"));
}

TEST_F(VisitFile, LinesAreSharedWithTheCustomerForm) {
    auto form = clerk.open("ctmrec").press("newbtn").type("ctmno", "M00001");
    form.click("聯絡資料").grid("xbrowse1").typeCell(0, "atten", "王助理");
    form.click("推銷產品");
    auto products = form.grid("xbrowse3");
    products.typeCell(0, "goodno", "G1").typeCell(0, "qprice", "1200").typeCell(0, "dprice", "1000");
    // This line has a note but no goods number, so saving drops it and ctmsitem ends up with G1
    // alone.
    products.typeCell(1, "gnote", "沒有品項的一行").key(Qt::Key_Return);
    // A competitor's product need not be among the office's goods: HM-2 is not on file, and the
    // typed name is stored.
    form.click("競爭產品").grid("xbrowse4").typeCell(0, "goodno", "HM-2").typeCell(0, "goodname", "他牌椅");
    form.key(Qt::Key_F3);

    EXPECT_THAT(office.column("ctmcitem", "atten"), ElementsAre("王助理"));
    EXPECT_THAT(office.column("ctmsitem", "goodno"), ElementsAre("G1"));
    // The difference of the two prices typed above: 1200 - 1000 = 200.
    EXPECT_THAT(office.column("ctmsitem", "pamount"), ElementsAre("200"));
    EXPECT_THAT(office.column("ctmaitem", "goodname"), ElementsAre("他牌椅"));
    // Nobody typed the number in the grid; the line gets it from the visit record.
    EXPECT_THAT(office.column("ctmaitem", "ctmno"), ElementsAre("M00001"));

    // Opened after saving, the customer form reads the contact line from the same table.
    auto customer = clerk.open("ctm", {.arguments = {"M00001"}});
    customer.click("聯絡資料");
    EXPECT_THAT(clerk.window("ctmcitem").column("atten"), ElementsAre("王助理"));
}

// A click into the empty grid is enough to begin a line. Contact and talk lines are stored even
// with nothing typed, whereas a product line needs its goods number.
TEST_F(VisitFile, AnEmptyContactOrTalkLineIsKeptButAnEmptyProductLineIsDropped) {
    auto form = clerk.open("ctmrec").press("newbtn").type("ctmno", "M00001");
    form.click("聯絡資料").grid("xbrowse1").clickCell(0, "atten");
    form.click("洽談記錄").grid("xbrowse2").clickCell(0, "rnote");
    form.click("推銷產品").grid("xbrowse3").clickCell(0, "goodno");
    form.key(Qt::Key_F3);

    EXPECT_THAT(office.column("ctmcitem", "ctmno"), ElementsAre("M00001"));
    EXPECT_THAT(office.column("ctmritem", "ctmno"), ElementsAre("M00001"));
    EXPECT_TRUE(office.column("ctmsitem", "ctmno").isEmpty());
}

TEST_F(VisitFile, TheCustomerFormsLinesShowOnTheVisitPages) {
    office.add("ctmrec", {{"ctmno", "M00001"}});
    office.add("ctmritem", {{"ctmno", "M00001"}, {"line_no", 1}, {"rnote", "初次拜訪"}, {"salesname", "林業務"}});
    office.add("ctmgitem", {{"ctmno", "M00001"}, {"line_no", 1}, {"goodname", "舊型影印機"}});
    // The number M000011 begins with M00001, so this line would appear if lines were matched by
    // the start of the number instead of the whole.
    office.add("ctmgitem", {{"ctmno", "M000011"}, {"line_no", 1}, {"goodname", "別家的"}});
    auto form = clerk.open("ctmrec");
    form.click("洽談記錄");
    EXPECT_THAT(form.grid("xbrowse2").column("rnote"), ElementsAre("初次拜訪"));
    form.click("原有產品");
    EXPECT_THAT(form.grid("xbrowse5").column("goodname"), ElementsAre("舊型影印機"));
}

// The lock compares the user logged in with the salesno of the record. The user changes while the
// form stays open, so the rule has to be checked at each press and not once on opening.
TEST_F(VisitFile, OnlyTheMainSalespersonMayChangeOrDeleteWhenTheOfficeLocksIt) {
    office.add("ctmrec", {{"ctmno", "M00001"}, {"salesno", "U1"}, {"mcontact", "陳經理"}});
    office.settings().set(setting::visitsLockedToSalesperson, "1");
    office.station().login().user = "U2";
    auto form = clerk.open("ctmrec");
    form.press("editbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("不可修改")));
    EXPECT_FALSE(form.isUsable("mcontact"));
    // With a Yes ready, a confirmation could not stop the deletion; what keeps the record is the
    // rule.
    office.answer(Answer::Yes);
    form.press("delbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("不可刪除")));
    EXPECT_THAT(office.column("ctmrec", "ctmno"), ElementsAre("M00001"));

    office.station().login().user = "U1";
    form.press("editbtn").type("mcontact", "陳協理").key(Qt::Key_F3);
    EXPECT_THAT(office.column("ctmrec", "mcontact"), ElementsAre("陳協理"));
}

TEST_F(VisitFile, DeletingARecordTakesAllFiveKindsOfLinesWithIt) {
    office.add("ctmrec", {{"ctmno", "M00001"}});
    office.add("ctmrec", {{"ctmno", "M00002"}});
    for (const char* table : {"ctmcitem", "ctmritem", "ctmsitem", "ctmaitem", "ctmgitem"}) {
        office.add(table, {{"ctmno", "M00001"}, {"line_no", 1}});
        office.add(table, {{"ctmno", "M00002"}, {"line_no", 1}});
    }
    auto form = clerk.open("ctmrec");
    office.answer(Answer::Yes);
    form.press("delbtn");
    EXPECT_THAT(office.column("ctmrec", "ctmno"), ElementsAre("M00002"));
    for (const char* table : {"ctmcitem", "ctmritem", "ctmsitem", "ctmaitem", "ctmgitem"})
        EXPECT_THAT(office.column(table, "ctmno"), ElementsAre("M00002")) << table;
}

TEST_F(VisitFile, SearchAndFollowUpFindTheRecordsToCall) {
    office.add("ctmrec", {{"ctmno", "M00001"},
                          {"mcontact", "陳經理"},
                          {"salesno", "U1"},
                          {"nextdate", Date(2025, 6, 20)},
                          {"contype", 1}});
    office.add("ctmrec", {{"ctmno", "M00002"}, {"mcontact", "李小姐"}, {"nextdate", Date(2025, 7, 1)}, {"contype", 2}});
    auto form = clerk.open("ctmrec").press("seabtn");
    // Part of the name is enough: 經理 finds 陳經理 but not 李小姐.
    clerk.window("recsfmt").type("mcontact", "經理").press("okbtn");
    EXPECT_THAT(clerk.window("lookrec").column("ctmno"), ElementsAre("M00001"));
    clerk.window("lookrec").doubleClickCell(0, "ctmno");
    EXPECT_EQ(form.text("mcontact"), "陳經理");

    // The range covers June 2025. The next date of M00001, 20 June, lies inside it and that of
    // M00002, 1 July, one day past its end.
    auto print = clerk.open("ptrace").type("xbeginno1", "114.6.1").type("xendno1", "114.6.30").key(Qt::Key_Tab);
    print.press("prvbtn");
    const QString printed = office.printout().text();
    // The visit record has no customer name here, so the printed one comes from the customer's own
    // record.
    EXPECT_TRUE(printed.contains("大同商行")) << printed.toStdString();
    EXPECT_FALSE(printed.contains("M00002"));
}

} // namespace
} // namespace nv::test
