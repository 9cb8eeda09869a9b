/*
 * Drives the member form through a Clerk: new records and their template, the line grids on its
 * pages, saving, deleting, moving between records and opening it for a call. Forms are opened on
 * rows put in the store beforehand, and the results are read back from the ctm table and the line
 * tables ctmitem, mebenui and mebplani. One test counts the waits for the server and has its real
 * limits only when the tests run against one. The last test leaves the screen aside and checks the
 * rows of familyTree directly, its handling of a ring included.
 */
#include "classes/grids/table_view.h"
#include "members/rules/family_tree.h"
#include "support/clerk.h"
#include "support/test_server.h"

#include <QAbstractItemView>
#include <QApplication>
#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class MemberForm : public testing::Test {
protected:
    Office office;
    Clerk clerk{office};
};

TEST_F(MemberForm, NewMemberTakesTheDefaultTemplateAndTheNextCodeAndSharesTheRowWithTheCustomerForm) {
    office.add("cap", {{"exno", "000"}, {"udfcap1", "興趣"}, {"udffld1", "登山"}, {"udfcap2", "介紹人"}});
    office.add("cap", {{"exno", "001"}, {"udfcap1", "其他"}});
    office.add("ctm", {{"ctmno", "M00007"}, {"ctmname", "舊會員"}});

    auto member = clerk.open("meb").press("newbtn");
    // The template 000 is taken without being asked for; 001 is there to show that it is not just
    // the last one or a mixture.
    EXPECT_EQ(member.text("udfcap1"), "興趣");
    EXPECT_EQ(member.text("udffld1"), "登山");
    EXPECT_EQ(member.value("blood").integer(), 1);
    member.type("ctmname", "林美華").type("petname", "小華").type("hobby", "園藝").key(Qt::Key_F3);
    // The code was not typed: it follows the highest one in the table, so M00007 leads to M00008.
    // An assertion, as the next form is opened by that code.
    ASSERT_THAT(office.column("ctm", "ctmno"), ElementsAre("M00007", "M00008"));

    auto customer = clerk.open("ctm", {.arguments = {"M00008"}});
    EXPECT_EQ(customer.text("ctmname"), "林美華");
    customer.press("editbtn").type("president", "林董").key(Qt::Key_F3);
    // The customer form writes its own field only. The two checks after this show that the fields
    // it shares the row with, filled by the member form, survive its save.
    EXPECT_THAT(office.column("ctm", "president"), ElementsAre("", "林董"));
    EXPECT_THAT(office.column("ctm", "petname"), ElementsAre("", "小華"));
    EXPECT_THAT(office.column("ctm", "udffld1"), ElementsAre("", "登山"));
}

TEST_F(MemberForm, NewAndYesAfterASaveBeginOnTheFirstPage) {
    office.add("ctm", {{"ctmno", "M00001"}, {"ctmname", "王小明"}});
    auto form = clerk.open("meb");
    // Asks the form each time, so that it tells the page in front at the moment of the call.
    const auto page = [&] { return form.form().controlsOf<stdpage>().front()->activePage(); };
    form.click("收費方式").press("newbtn");
    EXPECT_EQ(page(), 0);

    form.type("ctmname", "林美華").click("收費方式");
    // The answer is laid ready before the key, since the save asks its question before the key
    // press returns. Yes goes on to another new record.
    office.answer(Answer::Yes);
    form.key(Qt::Key_F3);
    EXPECT_EQ(page(), 0);

    // F4 leaves the new record that the answer began, so that the edit button can be used. The
    // form is then put on a later page again.
    form.key(Qt::Key_F4).press("editbtn").click("經歷資料");
    office.answer(Answer::Yes);
    form.key(Qt::Key_F3);
    // After an edit, Yes goes on editing instead of beginning a new record, and the page must go
    // back to the first here too.
    EXPECT_EQ(form.form().mode(), EditMode::Edit);
    EXPECT_EQ(page(), 0);
}

TEST_F(MemberForm, TheMonthAndDayOfAChargePlanHaveRoomForTheirArrows) {
    office.add("ctm", {{"ctmno", "M00001"}, {"ctmname", "王小明"}});
    auto form = clerk.open("meb").press("editbtn").click("收費方式");
    auto plans = form.grid("xbrowse3");
    const TableView& view = dynamic_cast<xbrowse&>(form.form().control("xbrowse3")).view();
    for (const char* column : {"planmonth", "planday"}) {
        // The click brings the cell's editor into use before its size is asked for.
        plans.clickCell(0, column);
        const QWidget* editor = form.form().entry(QString("xbrowse3.") + column).widget();
        const int index = dynamic_cast<xbrowse&>(form.form().control("xbrowse3")).indexOf(column);
        // The editor's own least width depends on the style and the font, so the column is
        // measured against it and not against a fixed number of pixels.
        EXPECT_GE(view.columnWidth(index), editor->minimumSizeHint().width()) << column;
    }
}

// A plan type's list opened with Alt+Down and closed with Enter while nothing in it is highlighted closes, keeping
// the type as it was, and the keys after it go on to the month, the day and the remark.
TEST_F(MemberForm, AListInAGridCellClosedWithNothingChosenLosesNoKey) {
    office.add("ctm", {{"ctmno", "M00001"}, {"ctmname", "王小明"}});
    office.add("costi", {{"itemno", "4101"}, {"itemname", "常年會費"}});
    auto form = clerk.open("meb").press("editbtn").click("收費方式");
    auto plans = form.grid("xbrowse3");
    plans.typeCell(0, "itemno", "4101").typeCell(0, "amount", "1200");
    plans.clickCell(0, "plantype");
    // Alt+Down is sent to the form, which must pass it to the cell that has the focus. If no popup
    // opens, the rest would prove nothing, hence the assertion.
    form.key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the list did not open";
    // As the list opens over a blank type: nothing highlighted.
    auto* list = QApplication::activePopupWidget()->findChild<QAbstractItemView*>();
    ASSERT_NE(list, nullptr);
    // An invalid index clears the highlight, so the Enter that follows has no entry to take.
    clerk.perform([&] { list->setCurrentIndex({}); });
    form.key(Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the list stayed open";
    // Each Tab goes one column on, from the type to month, day and remark. A key lost to the
    // closing list would put a value in the wrong column or drop it, which the checks below would
    // show.
    form.key(Qt::Key_Tab).type("6").key(Qt::Key_Tab).type("15").key(Qt::Key_Tab).type("年費").key(Qt::Key_F3);
    EXPECT_THAT(office.column("mebplani", "plantype"), ElementsAre(""));
    EXPECT_THAT(office.column("mebplani", "planmonth"), ElementsAre("6"));
    EXPECT_THAT(office.column("mebplani", "planday"), ElementsAre("15"));
    EXPECT_THAT(office.column("mebplani", "rem1"), ElementsAre("年費"));
}

TEST_F(MemberForm, SavingDropsIncompleteLinesAndNamesTheRestAndDeletingRemovesAllThreeSets) {
    office.add("ctm", {{"ctmno", "M00001"}, {"ctmname", "王小明"}, {"shortname", "小明"}});
    office.add("ctm", {{"ctmno", "M00002"}, {"ctmname", "別人"}});
    office.add("costi", {{"itemno", "4101"}, {"itemname", "常年會費"}});
    office.add("idtype", {{"idnameno", "A"}, {"idname", "一般會員"}});
    office.add("ctmitem", {{"ctmno", "M00002"}, {"line_no", 1}, {"idnameno", "A"}});

    // The name is changed in the same edit as the lines, so that the checks can tell whether the
    // lines carry the new name or the old one.
    auto form = clerk.open("meb", {.arguments = {"M00001"}}).press("editbtn").type("ctmname", "王大明");
    form.click("關係資料").typeCell(0, "idnameno", "A").typeCell(0, "iidno", "970001").key(Qt::Key_Tab);
    // This second line has a number but no membership type, and so is not saved.
    form.typeCell(1, "line_no", "").typeCell(1, "iidno", "沒有會籍");
    form.click("經歷資料");
    auto careers = form.grid("xbrowse2");
    // The second career has a department but no organisation, and is dropped as well.
    careers.typeCell(0, "befcom", "台灣電力公司").typeCell(0, "befdept", "業務處").typeCell(1, "befdept", "沒有機構");
    form.click("收費方式");
    auto plans = form.grid("xbrowse3");
    // The second plan has an amount but no item. F3 then saves the member and the three sets of
    // lines together.
    plans.typeCell(0, "itemno", "4101").typeCell(0, "amount", "1200").typeCell(1, "amount", "50").key(Qt::Key_F3);

    // The first value belongs to the line of M00002, which the save must leave as it is.
    EXPECT_THAT(office.column("ctmitem", "iidno"), ElementsAre("", "970001"));
    // No date was typed for the line: it gets the day on which the test office stands.
    EXPECT_THAT(office.column("ctmitem", "indate"), ElementsAre("", "2025-06-16"));
    EXPECT_THAT(office.column("mebenui", "befcom"), ElementsAre("台灣電力公司"));
    EXPECT_THAT(office.column("mebenui", "ctmname"), ElementsAre("王大明"));
    EXPECT_THAT(office.column("mebplani", "itemno"), ElementsAre("4101"));
    EXPECT_THAT(office.column("mebplani", "ctmno"), ElementsAre("M00001"));
    // The short name was never typed here; it comes from the member's record.
    EXPECT_THAT(office.column("mebplani", "shortname"), ElementsAre("小明"));
    EXPECT_THAT(office.column("ctmitem", "ctmname"), ElementsAre("", "王大明"));

    // Deleting asks first, so the answer has to be waiting before the button is pressed.
    office.answer(Answer::Yes);
    form.press("delbtn");
    EXPECT_THAT(office.column("ctm", "ctmno"), ElementsAre("M00002"));
    // The lines go by member code: those of M00001 are gone and the one of M00002 is still there.
    EXPECT_THAT(office.column("ctmitem", "ctmno"), ElementsAre("M00002"));
    EXPECT_THAT(office.column("mebenui", "ctmno"), IsEmpty());
    EXPECT_THAT(office.column("mebplani", "ctmno"), IsEmpty());
}

/// Over a network each wait for the server costs the time there and back: the names that a member's screen shows, of
/// the member above and of each item of the charge plan, come with the record and its lines, so that opening the form,
/// moving and saving each wait a handful of times, for three plan lines as for one, and show what the step reached.
TEST_F(MemberForm, EachStepWaitsForTheServerAFewTimesAndShowsTheNamesOfItsCodes) {
    office.add("ctm", {{"ctmno", "M00001"}, {"ctmname", "王老先生"}});
    for (const char* member : {"M00002", "M00003"})
        office.add("ctm", {{"ctmno", member}, {"ctmname", "王小明"}, {"parentno", "M00001"}});
    // The items 4101, 4102 and 4103 are each used by one line of M00002, so a lookup for each line
    // would show up as three more waits.
    for (int line = 1; line <= 3; ++line) {
        const QString item = QString("410%1").arg(line);
        office.add("costi", {{"itemno", item}, {"itemname", "會費" + QString::number(line)}});
        office.add("mebplani", {{"ctmno", "M00002"}, {"line_no", line}, {"itemno", item}, {"amount", 100 * line}});
    }
    office.add("mebplani", {{"ctmno", "M00003"}, {"line_no", 1}, {"itemno", "4101"}, {"amount", 100}});
    // Filled inside the measured call, so that the opening is counted and the window still lives
    // on for the steps after it.
    std::optional<Window> opened;
    const qulonglong opening = roundTripsOf([&] { opened = clerk.open("meb", {.arguments = {"M00002"}}); });
    Window& form = *opened;
    form.click("關係資料");
    EXPECT_EQ(form.text("parentname"), "王老先生");
    form.click("收費方式");
    auto plans = form.grid("xbrowse3");
    EXPECT_THAT(plans.column("itemname"), ElementsAre("會費1", "會費2", "會費3"));
    // grab() paints the form, so that whatever is fetched only when it is drawn is counted in the
    // step too.
    const qulonglong next = roundTripsOf([&] { form.press("nextbtn").form().grab(); });
    EXPECT_THAT(plans.column("itemname"), ElementsAre("會費1"));
    const qulonglong previous = roundTripsOf([&] { form.press("backbtn").form().grab(); });
    EXPECT_THAT(plans.column("itemname"), ElementsAre("會費1", "會費2", "會費3"));
    // Goes to the page with the petname field before the measuring starts, so that the change of
    // page is not counted as part of the save.
    form.click("基本資料");
    const qulonglong saving =
        roundTripsOf([&] { form.press("editbtn").type("petname", "小明").key(Qt::Key_F3).form().grab(); });
    EXPECT_THAT(office.column("ctm", "petname"), ElementsAre("", "小明", ""));
    EXPECT_THAT(plans.column("itemname"), ElementsAre("會費1", "會費2", "會費3"));

    // A name changed meanwhile shows once the record is read again, and a code typed shows its own name.
    office.store().execute("update costi set itemname = '年費' where itemno = '4102'");
    office.store().execute("update ctm set ctmname = '王先生' where ctmno = 'M00001'");
    form.press("editbtn");
    EXPECT_THAT(plans.column("itemname"), ElementsAre("會費1", "年費", "會費3"));
    form.click("關係資料");
    EXPECT_EQ(form.text("parentname"), "王先生");
    form.click("收費方式");
    plans.typeCell(0, "itemno", "4103").key(Qt::Key_Tab);
    EXPECT_THAT(plans.column("itemname"), ElementsAre("會費3", "年費", "會費3"));
    form.key(Qt::Key_F4);
    // With no server there are no trips to count, and the four figures must add up to zero. The
    // names above have been checked either way.
    if (!onServer()) {
        EXPECT_EQ(opening + next + previous + saving, 0u);
        return;
    }
    // Upper limits and not exact counts, so a step that waits less still passes. Lookups made line
    // by line would go past them.
    EXPECT_LE(opening, 4u);
    EXPECT_LE(next, 2u);
    EXPECT_LE(previous, 2u);
    EXPECT_LE(saving, 4u);
}

TEST_F(MemberForm, GenerationIsOneBelowTheUpperMember) {
    office.add("ctm", {{"ctmno", "M00001"}, {"ctmname", "祖父"}, {"datingno", 3}});
    office.add("ctm", {{"ctmno", "M00002"}, {"ctmname", "孫子"}});
    auto form = clerk.open("meb", {.arguments = {"M00002"}}).press("editbtn").click("關係資料");

    form.press("countbtn");
    EXPECT_THAT(office.messages(), ElementsAre(Says("未輸入上層關係人代號")));
    form.type("parentno", "M00001").press("countbtn");
    EXPECT_EQ(form.text("parentname"), "祖父");
    // The upper member has generation 3, so this one gets 3 + 1 = 4.
    EXPECT_EQ(form.value("datingno").integer(), 4);
    form.type("parentno", "M09999").press("countbtn");
    // An upper member that is not in the table counts as none above, which gives the first
    // generation and no longer the 4 from before.
    EXPECT_EQ(form.value("datingno").integer(), 1);
}

TEST_F(MemberForm, ACallOpensItModelessOnTheCallersRecordAndClosingItFreesTheLines) {
    office.add("ctm", {{"ctmno", "M00001"}, {"ctmname", "甲"}});
    office.add("ctm", {{"ctmno", "M00002"}, {"ctmname", "乙"}});
    // Marks a line as taken before the form opens, to see that closing the form frees it.
    office.station().caller().lineBusy[2] = true;
    auto form = clerk.open("meb", {.arguments = {"M00002", "A00001"}});
    EXPECT_EQ(form.text("ctmname"), "乙");
    // The second argument is what makes this a call: the form then leaves other windows usable.
    // Opened with a member code alone, as further down, it is modal.
    EXPECT_EQ(form.form().kind(), WindowKind::Modeless);
    EXPECT_TRUE(office.station().caller().callFormOpen);
    form.press("closebtn");
    // Closing has to undo both marks: that the call form is open, and that the line is busy.
    EXPECT_FALSE(office.station().caller().callFormOpen);
    EXPECT_FALSE(office.station().caller().lineBusy[2]);

    auto unknown = clerk.open("meb", {.arguments = {"M09999"}});
    // A code that no member has does not fail or open an empty form: it shows the first record.
    EXPECT_EQ(unknown.text("ctmno"), "M00001");
    EXPECT_EQ(unknown.form().kind(), WindowKind::Modal);
}

// Writes each row as head:member/depth, so A:D/2 is D, two steps below A in A's family. The order
// of the rows is kept, as it is part of what is checked.
QStringList codesOf(const Cursor& rows) {
    QStringList codes;
    for (const Row& row : rows)
        codes << row.text("headno") + ':' + row.text("ctmno") + '/' + row.text("depth");
    return codes;
}

TEST(FamilyTree, ListsEveryMemberOnceInTheFamilyOfItsHighestChosenUpperMemberEvenInARing) {
    Office office;
    // A and B name each other as upper member, so a walk that follows parents or children without
    // remembering whom it has met would never end.
    office.add("ctm", {{"ctmno", "A"}, {"ctmname", "甲"}, {"parentno", "B"}, {"datingno", 1}});
    office.add("ctm", {{"ctmno", "B"}, {"ctmname", "乙"}, {"parentno", "A"}, {"datingno", 2}});
    office.add("ctm", {{"ctmno", "C"}, {"ctmname", "丙"}, {"parentno", "A"}, {"datingno", 2}});
    office.add("ctm", {{"ctmno", "D"}, {"parentno", "C"}, {"datingno", 3}});
    office.add("ctm", {{"ctmno", "E"}, {"datingno", 1}});
    office.add("ctm", {{"ctmno", "AA"}, {"parentno", "E"}, {"datingno", 2}});

    // The code range chooses where families begin, not who is listed: A to A still brings in B, C
    // and D from below. C heads a family when A is outside the range. The limits on generations
    // take rows out afterwards, head included: 2 to 2 leaves B and C under A, with their depth
    // unchanged.
    const struct {
        FamilyTreeCriteria criteria;
        QStringList expected;
    } cases[] = {
        {{.firstCode = "A", .lastCode = "A"}, {"A:A/0", "A:B/1", "A:C/1", "A:D/2"}},
        // D is in C's family, and AA, though its code comes first, in E's.
        {{.firstCode = "C", .lastCode = "E"}, {"C:C/0", "C:D/1", "E:E/0", "E:AA/1"}},
        // A and B are each other's upper member: the first of the ring heads it.
        {{.firstCode = "A", .lastCode = "E"}, {"A:A/0", "A:B/1", "A:C/1", "A:D/2", "E:E/0", "E:AA/1"}},
        {{.firstCode = "A", .lastCode = "A", .fewestGenerations = 2, .mostGenerations = 2}, {"A:B/1", "A:C/1"}},
    };
    for (const auto& [criteria, expected] : cases)
        EXPECT_EQ(codesOf(familyTree(office.store(), criteria)), expected) << expected.join(",").toStdString();

    const Cursor family = familyTree(office.store(), {.firstCode = "C", .lastCode = "C"});
    // C's upper member A is not in this list, and its name is shown all the same.
    EXPECT_EQ(family.at(0).text("parentname"), "甲");
    EXPECT_EQ(family.at(1).text("parentname"), "丙");
}

} // namespace
} // namespace nv::test
