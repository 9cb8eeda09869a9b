/*
 * Drives the fax and note forms as a clerk would and checks what reaches the tables, the mails and
 * the paper. The fixture stores one customer, from whom faxes take their name, attention, fax
 * number and mail address. Each test adds its own documents, opens a form, types and presses keys,
 * with F3 to save, and then asks the office for stored columns, messages or printouts. The
 * expected numbers assume that the office's day is 16 June 2025.
 */
#include "classes/forms/print_form.h"
#include "support/clerk.h"
#include "support/rows.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

class Documents : public testing::Test {
protected:
    Documents() {
        // The name has 34 characters, more than the 25 that a stored fax keeps, so saving one
        // shows the cut.
        office.add("ctm", {{"ctmno", "M00001"},
                           {"ctmname", QString(30, QChar(u'長')) + "有限公司"},
                           {"attention", "林小姐"},
                           {"fax1", "02-2345-0000"},
                           {"email", "lin@example.com"}});
    }

    Office office;
    Clerk clerk{office};
};

// A number is the day in eight digits and a serial in two. Changing the date to 114.6.15, which is
// 15 June 2025 as 114 + 1911 = 2025, moves the number to that day. The preview 2025061501 is
// already taken by the fax stored above, so saving yields 2025061502. The second fax falls back to
// the office's day and gets 2025061601.
TEST_F(Documents, FaxesAreNumberedByTheirDayAndAddressedFromTheCustomer) {
    office.add("faxbook", {{"tradeno", "2025061501"}, {"datadate", Date(2025, 6, 15)}});
    auto form = clerk.open("faxbook").press("newbtn");
    EXPECT_EQ(form.text("tradeno"), "2025061601");
    EXPECT_FALSE(form.isUsable("tradeno"));
    form.type("datadate", "114.6.15").type("ctmno", "M00001").key(Qt::Key_Tab);
    EXPECT_EQ(form.text("tradeno"), "2025061501"); // a preview: the counter has not yet seen the stored one
    EXPECT_EQ(form.text("attention"), "林小姐");
    EXPECT_EQ(form.text("faxno"), "02-2345-0000");
    form.type("mainsub", "報價說明").key(Qt::Key_F3);
    form.press("newbtn").type("mainsub", "第二份").key(Qt::Key_F3);

    EXPECT_THAT(office.column("faxbook", "tradeno"), ElementsAre("2025061501", "2025061502", "2025061601"));
    EXPECT_THAT(office.column("faxbook", "ctmname"), ElementsAre("", QString(25, QChar(u'長')), ""));
}

// The counter stands at serial 99, the last that two digits can hold. The refusal comes once on a
// new fax and again on saving; nothing is stored and the typed subject stays on the form.
TEST_F(Documents, TheHundredthFaxOfADayIsRefused) {
    office.add("fseqno", {{"seqno", "2025061699"}});
    auto form = clerk.open("faxbook").press("newbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("已達99筆")));
    form.type("mainsub", "第一百份").key(Qt::Key_F3);
    EXPECT_THAT(office.messages(), ElementsAre(Says("已達99筆")));
    EXPECT_TRUE(office.column("faxbook", "tradeno").isEmpty());
    EXPECT_EQ(form.text("mainsub"), "第一百份");
}

TEST_F(Documents, AFaxIsMailedWithItsSubjectTextAndAttachment) {
    auto form = clerk.open("faxbook").press("newbtn").type("ctmno", "M00001");
    // The choice is set before the button is pressed, so that it is ready when the form asks for a
    // file.
    office.willChoose(office.write("prg/price list.txt", "價目"));
    form.press("addfilebtn");
    EXPECT_EQ(form.text("addfile"), "prg/price list.txt");
    form.type("mainsub", "新品報價").type("remark", "附上價目表。").key(Qt::Key_F3);

    form.press("scmdbtn1");
    const auto mails = office.mails();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].recipient, "lin@example.com");
    EXPECT_EQ(mails[0].subject, "新品報價");
    EXPECT_EQ(mails[0].text, "附上價目表。");
    // Just the end of the path is compared, because the folder in front of it belongs to the
    // test's own office.
    EXPECT_TRUE(mails[0].attachment.endsWith("prg/price list.txt"));
}

TEST_F(Documents, AnAttachmentPathTooLongForItsFieldIsRefused) {
    auto form = clerk.open("faxbook").press("newbtn");
    // This path has 24 characters, against 18 in the attachment accepted by the test above. The
    // focus stays in the box so that the clerk can shorten the path at once.
    form.type("addfile", "C:\\文件\\客戶往來\\二〇二五年\\報價單.pdf").key(Qt::Key_Tab);
    EXPECT_THAT(office.messages(), ElementsAre(Says("檔案路徑太長")));
    EXPECT_EQ(form.focused(), "addfile");
}

TEST_F(Documents, TheFaxPrintHandsTheDocumentToItsPaper) {
    office.add("faxbook", {{"tradeno", "2025061601"}, {"ctmname", "林記"}, {"remark", "請查收。"}});
    clerk.open("faxbook").press("prnbtn");
    clerk.window("pfaxbook").press("prvbtn");
    const QString printed = office.printout().text();
    EXPECT_TRUE(printed.contains("林記") && printed.contains("請查收。")) << printed.toStdString();
}

TEST_F(Documents, NotesOpenOnTheNewestAndRefuseANumberTaken) {
    // A2 is stored before A1, so opening on it shows that the highest number counts and not the
    // order of storage.
    office.add("docnote", {{"helpno", "A2"}, {"topic", "第二份"}});
    office.add("docnote", {{"helpno", "A1"}, {"topic", "第一份"}});
    auto form = clerk.open("docnote");
    EXPECT_EQ(form.text("topic"), "第二份");

    form.press("newbtn").type("helpno", "A1").key(Qt::Key_Tab);
    EXPECT_THAT(office.messages(), ElementsAre(Says("已存在")));
    // The refused number can be replaced on the same new record; nothing has to be started again.
    form.type("helpno", "A3").type("topic", "會議紀錄").key(Qt::Key_F3);
    EXPECT_THAT(office.column("docnote", "helpno"), ElementsAre("A2", "A1", "A3"));

    form.press("seabtn");
    // Part of the topic is enough: 第一 finds 第一份, while the other two notes stay out of the list.
    clerk.window("docnotefmt").type("topic", "第一").press("okbtn");
    EXPECT_THAT(clerk.window("lookdoc").column("helpno"), ElementsAre("A1"));
}

/// A document's paper reads its number and the fields that its layout or the site's export program names.
TEST_F(Documents, ThePapersReadOnlyTheFieldsThatTheirLayoutAndProgramName) {
    office.add("docnote", {{"helpno", "A1"}, {"topic", "會議紀錄"}, {"checker", "王"}});
    office.add("docnote", {{"helpno", "A2"}, {"topic", "報價"}});
    office.write("rpt/rpdocnote.layout", "use list\ncolumn \"主題\" TOPIC 40mm\n");
    // The program merely mentions checker in a comment, and that is enough for the field to be
    // read. The layout writes TOPIC in capitals, yet the field arrives as topic.
    office.write("prg/ex_pdocnote.js", "// The checker: checker\n");
    auto form = clerk.open("pdocnote");
    // The cast is to a reference, so a form of another class would throw std::bad_cast instead of
    // giving a null pointer.
    const std::vector<Report> papers = dynamic_cast<PrintForm&>(form.form()).reports();
    ASSERT_EQ(papers.size(), 1u);
    EXPECT_THAT(fieldNamesOf(papers.front().rows), testing::UnorderedElementsAre("helpno", "topic", "checker"));
    form.press("prvbtn");
    EXPECT_THAT(office.printout().lines(), testing::IsSupersetOf({"會議紀錄", "報價"}));
}

} // namespace
} // namespace nv::test
