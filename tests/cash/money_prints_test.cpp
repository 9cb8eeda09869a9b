/*
 * Drives the print forms for money, and the form for item codes, as a clerk would: typing, leaving
 * fields, pressing buttons, then reading fields, messages and printouts. The tests cover the
 * ranges a form proposes, the choices it refuses, and which fields the totals read from the store.
 * Each test has its own office and clerk.
 */
#include "classes/forms/print_form.h"
#include "support/clerk.h"
#include "support/rows.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;

class MoneyPrints : public testing::Test {
protected:
    Office office;
    // Refers to office, so it has to be declared after it: members are built in this order and
    // destroyed in reverse.
    Clerk clerk{office};
};

TEST_F(MoneyPrints, TheCollectionMonthFillsThePeriodsAndRefusesABadMonth) {
    auto form = clerk.open("pmcash");
    // The month is a four-digit Minguo year and two digits for the month: 011401 is January 2025.
    // Its neighbours cross the year, 011312 before and 011402 after, and the third period ends on
    // the last day of February. The Tab leaves the field, which sets off the calculation.
    form.type("getkey1", "011401").key(Qt::Key_Tab);
    EXPECT_EQ(form.text("getkey2"), "011312");
    EXPECT_EQ(form.text("getkey3"), "011402");
    EXPECT_EQ(form.text("pchoice_x3.xendno"), "0114.02.28");
    form.type("getkey1", "011413").key(Qt::Key_Tab);
    EXPECT_THAT(office.messages(), Contains(Says("月份輸入錯誤")));
    EXPECT_EQ(form.text("pchoice_x1.xbeginno"), "0114.01.01") << "the periods stay";
}

TEST_F(MoneyPrints, ARangeStartsAtTheSmallestStoredValueAndEndsAtTheLargest) {
    // Opens the form anew for each reading, so the later readings see the rows stored in between.
    const auto range = [&](const char* picker) {
        auto form = clerk.open("pdcash");
        return form.text(picker + QString(".xbeginno")) + '|' + form.text(picker + QString(".xendno"));
    };
    // With empty tables both ends stay blank.
    EXPECT_EQ(range("pchoice_w1"), "|");
    EXPECT_EQ(range("pchoice_x1"), "|");
    // Neither the codes nor the days are stored in order, so taking the first and last row would
    // give the wrong ends.
    for (const char* code : {"M2", "M3", "M1"})
        office.add("ctm", {{"ctmno", code}});
    for (const Date day : {Date(2025, 3, 1), Date(2025, 5, 1), Date(2025, 1, 1)})
        office.add("cashi", {{"tradeno", "V1"}, {"datadate", day}});
    EXPECT_EQ(range("pchoice_w1"), "M1|M3");
    EXPECT_EQ(range("pchoice_x1"), "0114.01.01|0114.05.01");
}

TEST_F(MoneyPrints, TheSummaryOfReceiptsCannotBeSortedByItem) {
    auto form = clerk.open("ppay");
    // The item range is the second range of codes, after the members'.
    EXPECT_FALSE(form.isUsable("pchoice_w2.xbeginno"));
    EXPECT_FALSE(form.isUsable("itemlist"));
    form.click("科目");
    EXPECT_THAT(office.messages(), Contains(Says("總表無法依科目排序")));
    // The refused click leaves the order at its former choice.
    EXPECT_EQ(form.value("order").integer(), 1);
    form.press("itemselbtn");
    EXPECT_THAT(office.messages(), Contains(Says("請選擇報表格式為明細表")));
    form.choose("ptype", "明細");
    EXPECT_TRUE(form.isUsable("pchoice_w2.xbeginno"));
    EXPECT_TRUE(form.isUsable("itemlist"));
}

TEST_F(MoneyPrints, AnItemCodeIsRefusedTwice) {
    auto form = clerk.open("costi").press("editbtn");
    form.typeCell(0, "itemno", "A01").typeCell(0, "itemname", "會費");
    form.typeCell(1, "itemno", "A01").typeCell(1, "itemname", "年費").key(Qt::Key_F3);
    EXPECT_THAT(office.messages(), Contains(Says("科目代號重複")));
    // The whole save is refused, including the first line, which is valid by itself. The input
    // stays in the grid, so correcting one cell is enough to store both lines.
    EXPECT_TRUE(office.column("costi", "itemno").isEmpty());
    form.typeCell(1, "itemno", "A02").key(Qt::Key_F3);
    EXPECT_THAT(office.column("costi", "itemname"), ElementsAre("會費", "年費"));
}

/// The totals read of each member's line only the fields that their layout or the site's export program names, and
/// the sums; the look-ups of the item and of the member only where they are named.
TEST_F(MoneyPrints, TheTotalsReadOnlyTheFieldsThatTheirLayoutAndProgramName) {
    office.add("ctm", {{"ctmno", "M1"}, {"ctmname", "許功蓋"}, {"ckindno", "正會員"}, {"addressc", "台北市"}});
    office.add("costi", {{"itemno", "A01"}, {"itemname", "月費"}});
    for (const int amount : {1000, 500})
        office.add("chargei", {{"tradeno", "C1"},
                               {"ctmno", "M1"},
                               {"itemno", "A01"},
                               {"exdate", Date(2025, 3, 1)},
                               {"amount", amount},
                               {"payamo", 200},
                               {"rem", "年費"}});
    const auto readFields = [&] {
        auto form = clerk.open("ppaidt");
        const std::vector<Report> reports = dynamic_cast<PrintForm&>(form.form()).reports();
        // Any other number of reports gives an empty list, which fails the comparison and avoids
        // calling front() on an empty vector.
        const QStringList fields = reports.size() == 1 ? fieldNamesOf(reports.front().printed()) : QStringList();
        form.press("prvbtn");
        return fields;
    };
    EXPECT_THAT(readFields(), testing::UnorderedElementsAre("ctmno", "amount", "payamo", "ctmname", "ckindno"));
    // The two lines add up to 1000 + 500 charged and 200 + 200 paid. The 1,100 still owed is
    // worked out from these sums, as no field for it is read.
    EXPECT_THAT(office.printout().lines().join('\n').toStdString(), HasSubstr("M1 許功蓋 正會員 1,500 400 1,100"));

    office.write("rpt/rppaidt.layout", "use list\ncolumn \"代號\" ctmno 22mm\ncolumn \"地址\" addressc\n");
    // The name stands in a script comment and still counts, so itemname is read although no column
    // prints it. The sums stay among the fields even though this layout has no column for them.
    office.write("prg/ex_ppaidt.js", "// The item: itemname\n");
    EXPECT_THAT(readFields(), testing::UnorderedElementsAre("ctmno", "amount", "payamo", "itemname", "addressc"));
    EXPECT_THAT(office.printout().lines().join('\n').toStdString(), HasSubstr("M1 台北市"));
}

} // namespace
} // namespace nv::test
