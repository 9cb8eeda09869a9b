/*
 * Tests the customer form together with the detail windows that open from it: its save, delete and
 * undo have to treat the customer and the detail lines as one unit. The fixture prepares the
 * numbering and the codes that the details use. Its helpers fill one row in each detail window and
 * then count the stored rows per table. The tests fill a form, end the edit with F3 or F4 and read
 * those counts. Others count the waits for the server and check the rules that derive one field
 * from another.
 */
#include "support/clerk.h"

#include "support/refused_writes.h"
#include "support/test_server.h"
#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The fixture's office is new for each test, so the first customer saved gets C00001, the code
// that the counting helper looks for.
class CustomerForm : public testing::Test {
protected:
    CustomerForm() {
        // Serial numbering with prefix C is what produces C00001. Without these two settings the
        // row counts would look for a customer under the wrong code.
        office.settings().set(setting::customerSerial, "1");
        office.settings().set(setting::customerPrefix, "C");
        office.add("idtype", {{"idnameno", "VIP"}, {"idname", "貴賓"}});
        office.add("goods", {{"goodno", "G1"}, {"goodname", "輪椅"}});
    }

    /// Gives the shown customer a row in each kind of line, and custom fields.
    void fillEveryDetail(Window& form) {
        // Each click opens a detail window, which is filled and closed while the customer is still
        // being edited. Closing it stores nothing yet: that waits for the customer's own save.
        form.click("會籍資料");
        clerk.window("ctmitem").clickCell(0, "line_no").typeCell(0, "idnameno", "VIP").press("closebtn");
        form.click("聯絡資料");
        clerk.window("ctmcitem").clickCell(0, "line_no").typeCell(0, "atten", "王秘書").press("closebtn");
        form.click("洽談記錄");
        clerk.window("ctmritem").clickCell(0, "line_no").typeCell(0, "rnote", "初訪").press("closebtn");
        form.click("推銷產品");
        auto products = clerk.window("ctmsitem").clickCell(0, "line_no").typeCell(0, "goodno", "G1");
        // Tab leaves the price cell before the amount is read. With 120 and 100 the amount shows
        // the difference, 20.00.
        products.typeCell(0, "qprice", "120").typeCell(0, "dprice", "100").key(Qt::Key_Tab);
        EXPECT_EQ(products.cell(0, "pamount"), "20.00");
        products.press("closebtn");
        form.click("洽談備註");
        clerk.window("ctmrec_rem").type("mcontact", "林經理").press("closebtn");
        form.click("專屬欄位");
        clerk.window("ctmsetff").type("udfcap2", "坪數").type("udffld2", "20").press("closebtn");
    }

    // The table name is joined into the statement because SQL has no parameter for one. The table
    // must have a ctmno column, and just the rows of C00001 are counted.
    int rowsOf(const QString& table) {
        return office.store().selectValue("select count(*) from " + table + " where ctmno = 'C00001'").integer();
    }

    // The counts come in the order of this list: the customer, the four kinds of lines, then the
    // visit record. The expectations in the tests follow the same order.
    std::vector<int> detailCounts() {
        std::vector<int> counts;
        for (const char* table : {"ctm", "ctmitem", "ctmcitem", "ctmritem", "ctmsitem", "ctmrec"})
            counts.push_back(rowsOf(table));
        return counts;
    }

    // The office has to stand before the clerk, which is built over it. Members are made in the
    // order of declaration and destroyed in reverse.
    Office office;
    Clerk clerk{office};
};

TEST_F(CustomerForm, ACustomerWithEveryDetailSavesAtOnceAndDeletesAtOnce) {
    auto form = clerk.open("ctm").press("newbtn").type("ctmname", "鼎宏物流").type("shortname", "鼎宏");
    fillEveryDetail(form);
    form.key(Qt::Key_F3);
    EXPECT_THAT(detailCounts(), ElementsAre(1, 1, 1, 1, 1, 1));
    // The membership row carries the customer's name, which was typed in the main form and not in
    // the detail window.
    EXPECT_THAT(office.column("ctmitem", "ctmname"), ElementsAre("鼎宏物流"));
    EXPECT_THAT(office.column("ctmrec", "mcontact"), ElementsAre("林經理"));
    EXPECT_THAT(office.column("ctm", "udfcap2"), ElementsAre("坪數"));
    EXPECT_THAT(office.column("ctmsitem", "pamount"), ElementsAre("20"));

    // A row of another table that names the customer stays when it is deleted.
    office.add("cashi", {{"tradeno", "V1"}, {"ctmno", "C00001"}});
    // The answer is prepared first, because the delete button asks its question while the press is
    // still running.
    office.answer(Answer::Yes);
    form.press("delbtn");
    EXPECT_THAT(detailCounts(), ElementsAre(0, 0, 0, 0, 0, 0));
    EXPECT_EQ(rowsOf("cashi"), 1);
}

TEST_F(CustomerForm, AFailedSaveStoresNoneOfTheDetailsAndUndoDropsThemAll) {
    // Just one of the detail tables refuses its rows. The customer and the other details could be
    // stored, so zeros everywhere show that the save is undone as a whole.
    refuseInserts(office.store(), "ctmsitem");
    auto form = clerk.open("ctm").press("newbtn").type("ctmname", "鼎宏物流");
    fillEveryDetail(form);
    form.key(Qt::Key_F3);
    EXPECT_THAT(office.messages(), ElementsAre(Says("存檔不成功!請檢查及重新輸入!(")));
    EXPECT_THAT(detailCounts(), ElementsAre(0, 0, 0, 0, 0, 0));
    allowInserts(office.store(), "ctmsitem");

    // The code C00001 is free because the failed save stored nothing. This customer is added
    // behind the open form, and the top button then fetches it.
    office.add("ctm", {{"ctmno", "C00001"}, {"ctmname", "舊名"}, {"udfcap2", "坪數"}, {"udffld2", "5"}});
    form.press("topbtn").press("editbtn").type("ctmname", "新名");
    fillEveryDetail(form);
    form.key(Qt::Key_F4);
    EXPECT_EQ(form.text("ctmname"), "舊名");
    // The 1 is the customer added above. The six details typed into the edit leave no row, and the
    // custom field keeps its 5 although 20 was typed over it.
    EXPECT_THAT(detailCounts(), ElementsAre(1, 0, 0, 0, 0, 0));
    EXPECT_THAT(office.column("ctm", "udffld2"), ElementsAre("5"));
}

/// Over a network each wait for the server costs the time there and back: a clerk's step waits a handful of times,
/// and the form shows the record that the step reached, with that record's own lines.
TEST_F(CustomerForm, EachStepWaitsForTheServerAFewTimesAndShowsTheRecordsOwnLines) {
    office.add("ctm", {{"ctmno", "C00001"}, {"ctmname", "甲"}});
    office.add("ctm", {{"ctmno", "C00002"}, {"ctmname", "乙"}});
    office.add("ctmcitem", {{"ctmno", "C00002"}, {"line_no", 1}, {"atten", "王秘書"}});
    // A customer without a visit record gets one at the save, which asks the server first whether one is stored.
    for (const char* customer : {"C00001", "C00002"})
        office.add("ctmrec", {{"ctmno", customer}});
    // Reads the contact names from the detail window and closes it again, so that the next step
    // starts from the customer form.
    const auto contacts = [&](Window& form) {
        form.click("聯絡資料");
        Window lines = clerk.window("ctmcitem");
        const QStringList shown = lines.column("atten");
        lines.press("closebtn");
        return shown;
    };
    // The window is opened inside the counted function but used long after it, so it is kept out
    // here. The reference below stays good as long as this object is not assigned again.
    std::optional<Window> opened;
    const qulonglong opening = roundTripsOf([&] { opened = clerk.open("ctm"); });
    Window& form = *opened;
    EXPECT_EQ(form.text("ctmname"), "甲");
    const qulonglong next = roundTripsOf([&] { form.press("nextbtn"); });
    EXPECT_EQ(form.text("ctmname"), "乙");
    EXPECT_THAT(contacts(form), ElementsAre("王秘書"));
    const qulonglong previous = roundTripsOf([&] { form.press("backbtn"); });
    EXPECT_EQ(form.text("ctmname"), "甲");
    EXPECT_THAT(contacts(form), IsEmpty());
    // Goes back to 乙 without counting, so that the edit and save below are measured on the
    // customer with a contact line.
    form.press("nextbtn");
    const qulonglong saving = roundTripsOf([&] { form.press("editbtn").type("shortname", "乙乙").key(Qt::Key_F3); });
    EXPECT_THAT(office.column("ctm", "shortname"), ElementsAre("", "乙乙"));
    EXPECT_EQ(form.text("shortname"), "乙乙");
    EXPECT_THAT(contacts(form), ElementsAre("王秘書"));
    // Without a server no wait may be counted. The counts are unsigned, so a sum of zero means
    // that each of the four is zero.
    if (!onServer()) {
        EXPECT_EQ(opening + next + previous + saving, 0u);
        return;
    }
    EXPECT_LE(opening, 4u);
    EXPECT_LE(next, 2u);
    EXPECT_LE(previous, 2u);
    EXPECT_LE(saving, 4u);
}

TEST_F(CustomerForm, AMembershipWithoutAKindIsDroppedAndEveryCustomerGetsAVisitRecord) {
    auto form = clerk.open("ctm").press("newbtn").type("ctmname", "甲");
    form.click("會籍資料");
    // The row has a number typed into it but no kind, and the save drops it. The final 1 in the
    // counts is the visit record, although its window was never opened.
    clerk.window("ctmitem").clickCell(0, "line_no").typeCell(0, "iidno", "無類別").press("closebtn");
    form.key(Qt::Key_F3);
    EXPECT_THAT(detailCounts(), ElementsAre(1, 0, 0, 0, 0, 1));
}

TEST_F(CustomerForm, FieldRulesFillTheSexTheAgeAndThePostalCode) {
    auto form = clerk.open("ctm").press("newbtn");
    // The digit after the letter decides: 1 gives 1 and 2 gives 2, with a small letter as well.
    // The eight digits without a letter say nothing about the sex, so the 2 from before stays.
    form.type("idno", "A123456789").key(Qt::Key_Tab);
    EXPECT_EQ(form.value("sex").integer(), 1);
    form.type("idno", "b223456789").key(Qt::Key_Tab);
    EXPECT_EQ(form.value("sex").integer(), 2);
    form.type("idno", "12345678").key(Qt::Key_Tab);
    EXPECT_EQ(form.value("sex").integer(), 2);
    // The year counts in the Minguo calendar: 70 is 1981, which makes 44 in 2025.
    form.type("birthdate", "70.5.1").key(Qt::Key_Tab);
    EXPECT_EQ(form.text("age"), "44");
    // Year 60 is 1971 and would give 54, but the age that was typed stays.
    form.type("age", "30").type("birthdate", "60.1.1").key(Qt::Key_Tab);
    EXPECT_EQ(form.text("age"), "30");
    EXPECT_THAT(office.messages(), IsEmpty());
}

} // namespace
} // namespace nv::test
