/*
 * Works the case and diary windows as a user would and compares what they show and print with what
 * the tables hold. A case is one serve row with its steps in servitem, tied by serveno. Tests
 * either enter it through the window or store it directly, then search, print or save it. The test
 * of a large office goes past the windows and reads the report itself, to measure the memory it
 * takes.
 */
#include "contacts/rules/contact_history.h"
#include "support/clerk.h"
#include "support/many_rows.h"
#include "support/test_server.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

class Cases : public testing::Test {
protected:
    Cases() {
        // The customer's telephone and sex are what the case window fills in from the number; sex
        // 1 is shown as 男.
        office.add("ctm", {{"ctmno", "M00001"}, {"ctmname", "王小明"}, {"tel1", "02-2345-6789"}, {"sex", 1}});
        office.add("inceptyp", {{"line_no", 1}, {"inceptna", "電話"}});
        office.add("inceptyp", {{"line_no", 2}, {"inceptna", "來函"}});
    }

    // Stores a case with a single step dated on the day it was received, without going through the
    // window. An empty closed date makes the case an open one.
    void storeCase(const QString& number, Date received, Date closed, const QString& step) {
        office.add("serve", {{"serveno", number},
                             {"ctmno", "M00001"},
                             {"incedate", received},
                             {"clsdate", closed},
                             {"inceptna", "電話"}});
        office.add("servitem", {{"serveno", number}, {"line_no", 1}, {"statdate", received}, {"stative", step}});
    }

    // Pressing prvbtn produces the printout that is then read, so choices in the print window must
    // be made before this is called.
    QStringList printedLines(Window print) {
        print.press("prvbtn");
        return office.printout().lines();
    }

    Office office;
    Clerk clerk{office};
};

TEST_F(Cases, ACaseIsSavedWithItsDatedStepsOnly) {
    auto form = clerk.open("serve").press("newbtn");
    EXPECT_EQ(form.text("serveno"), "S00001");
    // The customer's details appear once Tab leaves the number box.
    form.type("ctmno", "M00001").key(Qt::Key_Tab);
    EXPECT_EQ(form.text("tel1"), "02-2345-6789");
    EXPECT_EQ(form.text("sexname"), "男");
    form.choose("inceptna", "來函");

    form.typeCell(0, "statdate", "114.6.16").clickCell(0, "編輯");
    clerk.window("serveform").type("stative", "已回電說明").press("okbtn");
    // This step has a text but no date. It may stand in the grid while editing, but saving drops
    // it, so servitem ends up with one row.
    form.typeCell(1, "statdate", "").clickCell(1, "編輯");
    clerk.window("serveform").type("stative", "沒有日期的一步").press("okbtn");
    form.key(Qt::Key_F3);

    EXPECT_THAT(office.column("serve", "serveno"), ElementsAre("S00001"));
    EXPECT_THAT(office.column("serve", "inceptna"), ElementsAre("來函"));
    // No received date was typed; the window supplies the working date itself.
    EXPECT_THAT(office.column("serve", "incedate"), ElementsAre("2025-06-16"));
    EXPECT_THAT(office.column("servitem", "stative"), ElementsAre("已回電說明"));
    EXPECT_THAT(office.column("servitem", "serveno"), ElementsAre("S00001"));
}

TEST_F(Cases, TheStepWindowChangesNothingOutsideEditing) {
    storeCase("S1", Date(2025, 6, 1), Date(), "原來的處理");
    auto form = clerk.open("serve");
    // The window was opened on the stored case and newbtn was not pressed, so it is not in
    // editing. The step can still be opened to read, but its OK must write nothing back.
    form.clickCell(0, "編輯");
    auto step = clerk.window("serveform");
    EXPECT_FALSE(step.isUsable("stative"));
    step.press("okbtn");
    EXPECT_THAT(office.column("servitem", "stative"), ElementsAre("原來的處理"));
}

TEST_F(Cases, ThePeriodReportTellsOpenFromClosed) {
    storeCase("S1", Date(2025, 6, 2), Date(2025, 6, 5), "已結的事");
    storeCase("S2", Date(2025, 6, 3), Date(), "未結的事");
    // This case is open like S2, so only its date, before 114.6.1 (2025-06-01), can keep it out of
    // the list of open cases.
    storeCase("S3", Date(2025, 5, 3), Date(), "上月的事");
    auto print = clerk.open("pserve").type("xbeginno", "114.6.1").key(Qt::Key_Tab);

    // The lines are joined with line breaks, so a text counts only when it stands whole within one
    // printed line.
    const auto mentions = [](const QStringList& lines, const QString& text) { return lines.join('\n').contains(text); };
    print.choose("closing", "已結案");
    QStringList lines = printedLines(print);
    EXPECT_TRUE(mentions(lines, "已結的事"));
    EXPECT_FALSE(mentions(lines, "未結的事"));
    print.choose("closing", "未結案");
    lines = printedLines(print);
    EXPECT_TRUE(mentions(lines, "未結的事"));
    EXPECT_FALSE(mentions(lines, "已結的事"));
    EXPECT_FALSE(mentions(lines, "上月的事"));
    print.choose("closing", "全部");
    lines = printedLines(print);
    EXPECT_TRUE(mentions(lines, "未結的事") && mentions(lines, "已結的事"));
}

TEST_F(Cases, TheCasePrintShowsTheCaseAndItsSteps) {
    storeCase("S1", Date(2025, 6, 2), Date(), "第一步");
    clerk.open("serve").press("prnbtn");
    const QString printed = printedLines(clerk.window("pservefmt")).join('\n');
    EXPECT_TRUE(printed.contains("王小明")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("第一步"));
}

/// The cases of a period in a large office are read a chunk at a time as they are printed, each once for every step
/// of its log or once when it has none, with the name of its customer's first record.
TEST_F(Cases, ManyCasesAreReadAChunkAtATimeWithTheirSteps) {
    // Without a heap count the limit below would prove nothing, so the test is skipped before any
    // rows are made.
    if (!heapIsCounted)
        GTEST_SKIP() << "the heap in use is counted through the GNU C library";
    constexpr int many = 20'000;
    addCustomers(office.store(), many);
    // A second record with the number of the last customer. Its name does not begin with 客戶, so
    // the INSERT below makes no second case from it, and a join that took every record would print
    // S120000 twice over.
    office.add("ctm", {{"ctmno", "D120000"}, {"ctmname", "同號的第二筆"}});
    office.store().execute("INSERT INTO serve (serveno, ctmno, incedate, inceptna) SELECT 'S' || substr(ctmno, 2), "
                           "ctmno, ?, '電話' FROM ctm WHERE ctmno LIKE 'D%' AND ctmname LIKE '客戶%'",
                           {Date(2025, 6, 2)});
    // Every other case has two steps, the others none.
    for (const int step : {2, 1})
        office.store().execute("INSERT INTO servitem (serveno, line_no, statdate, stative) SELECT serveno, ?, ?, "
                               "'第' || CAST(? AS TEXT) || '步' FROM serve WHERE substr(serveno, 7, 1) IN ('0', '2', "
                               "'4', '6', '8')",
                               {step, Date(2025, 6, 3), step});
    // After so many rows are added at once, ANALYZE gives the server's planner fresh statistics to
    // choose its plan by.
    if (onServer())
        office.store().execute("ANALYZE");
    // Taken after the rows are stored and before the report is made, so that the difference is
    // what the report itself holds.
    const double before = heapInUse();
    const Report cases = casesReceived(office.station(), {.from = Date(2025, 6, 1), .to = Date(2025, 6, 30)});
    const RowList& printed = cases.printed();
    // The 10,000 cases with an even number have two rows each and the 10,000 odd ones a single
    // row: 30,000 in all.
    ASSERT_EQ(printed.count(), many / 2 * 3);
    // Touching each row makes every chunk be read. If chunks already passed were kept, the heap
    // would grow with the list.
    for (int index = 0; index < printed.count(); ++index)
        printed.at(index);
    // A few chunks of rows; the whole list would take some 30 MB.
    EXPECT_LT(heapInUse() - before, 6.0 * 1024 * 1024);
    // Step 2 was stored before step 1, so the order 1, 2 must come from the report. S119999 has no
    // steps and still gets its row, with line number 0 and an empty text. S120000 bears the name
    // of the customer's first record.
    QStringList last;
    for (int index = printed.count() - 5; index < printed.count(); ++index)
        last << printed.at(index).text("serveno") + ' ' + printed.at(index).text("line_no") + ' ' +
                    printed.at(index).text("stative") + ' ' + printed.at(index).text("ctmname");
    EXPECT_THAT(last, ElementsAre("S119998 1 第1步 客戶19998", "S119998 2 第2步 客戶19998", "S119999 0  客戶19999",
                                  "S120000 1 第1步 客戶20000", "S120000 2 第2步 客戶20000"));
}

TEST_F(Cases, TheDiaryAndItsScheduleAgree) {
    auto form = clerk.open("devent").press("newbtn");
    EXPECT_EQ(form.text("deventno"), "D00001");
    form.type("ctmno", "M00001").type("wkdate", "114.6.20").type("wkmemo", "送貨安裝").type("wkplace", "台北市");
    form.key(Qt::Key_F3);
    form.press("newbtn").type("ctmno", "M00001").type("wkdate", "114.6.20").type("wkmemo", "回收舊機");
    // Only the second entry is marked as closed, which is what later separates the two in the
    // schedule.
    form.press("clsmark").key(Qt::Key_F3);
    EXPECT_THAT(office.column("devent", "clsmark"), ElementsAre("0", "1"));

    // Beginning and end are the same day, and both entries are found, so the period includes its
    // two ends.
    auto schedule = clerk.open("ptdevent").type("xbeginno", "114.6.20").type("xendno", "114.6.20").key(Qt::Key_Tab);
    const QString all = printedLines(schedule).join('\n');
    EXPECT_TRUE(all.contains("D00001") && all.contains("D00002")) << all.toStdString();
    schedule.choose("closing", "未結案");
    const QString open = printedLines(schedule).join('\n');
    EXPECT_TRUE(open.contains("送貨安裝"));
    EXPECT_FALSE(open.contains("回收舊機"));
    // With closing back at 全部, the memo alone decides, and a part of it is enough: 回收 finds 回收舊機.
    schedule.type("wkmemo", "回收").choose("closing", "全部");
    const QString found = printedLines(schedule).join('\n');
    EXPECT_FALSE(found.contains("送貨安裝"));
    EXPECT_TRUE(found.contains("回收舊機"));
}

TEST_F(Cases, SearchesFindByNumberOrByPeriod) {
    storeCase("S1", Date(2025, 6, 16), Date(), "一");
    storeCase("S2", Date(2025, 6, 16), Date(), "二");
    auto form = clerk.open("serve").press("seabtn");
    // No number is given, so the search goes by its period and both cases come up in a list. The
    // row double-clicked there is loaded into the window that began the search.
    clerk.window("servesfmt").press("okbtn");
    EXPECT_THAT(clerk.window("lookserve").column("serveno"), ElementsAre("S1", "S2"));
    clerk.window("lookserve").doubleClickCell(1, "serveno");
    EXPECT_EQ(form.text("serveno"), "S2");
    EXPECT_THAT(form.column("處理情形"), ElementsAre("二"));

    office.add("devent", {{"deventno", "D7"}, {"datadate", Date(2025, 6, 16)}, {"wkmemo", "量尺寸"}});
    auto diary = clerk.open("devent").press("seabtn");
    // A search by number goes straight to the entry, with no list to choose from.
    clerk.window("devsfmt").type("deventno", "D7").press("okbtn");
    EXPECT_EQ(diary.text("wkmemo"), "量尺寸");
}

} // namespace
} // namespace nv::test
