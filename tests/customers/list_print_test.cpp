#include "core/reporting/report_runner.h"
#include "customers/rules/customer_lists.h"
#include "platform/values/big5.h"
#include "support/clerk.h"
#include "support/many_rows.h"

#include <QFile>
#include <QRegularExpression>

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

class ListPrint : public testing::Test {
protected:
    ListPrint() {
        office.add("ctm", {{"ctmno", "C1"},
                           {"ctmname", "王小明"},
                           {"birthdate", Date(1980, 5, 1)},
                           {"datadate", Date(2025, 1, 1)},
                           {"motel2", "0912345678"}});
        office.add("ctm", {{"ctmno", "C2"}, {"ctmname", "李大華"}, {"datadate", Date(2025, 3, 1)}});
        office.add("ctm", {{"ctmno", "C3"}, {"ctmname", "未生"}, {"birthdate", Date(2030, 1, 1)}});
        office.add("ctm", {{"ctmno", "C4"}, {"ctmname", "陳三"}, {"motel2", "0933"}});
    }

    /// The codes that the tick list offers for the criteria as they stand; it is left open.
    QStringList offered(Window& form) {
        form.press("prvbtn");
        return clerk.window("ctmcho").column("ctmno");
    }

    Office office;
    Clerk clerk{office};
};

TEST_F(ListPrint, TheDefaultsListEveryoneBornAndCreatedUpToTheirEnds) {
    auto form = clerk.open("pctm");
    EXPECT_THAT(offered(form), ElementsAre("C1", "C2", "C4"));
    clerk.window("ctmcho").press("okbtn");
    Printout list = office.printout();
    EXPECT_EQ(list.layout, "rpctm");
    EXPECT_THAT(list.text(), Says("李大華"));

    form.type("getkey4", "5");
    EXPECT_THAT(offered(form), ElementsAre("C1"));
    clerk.window("ctmcho").key(Qt::Key_Escape);
    form.type("getkey4", "13");
    // An empty list offers one blank row, as every grid that takes input does.
    EXPECT_THAT(offered(form), ElementsAre(""));
    clerk.window("ctmcho").press("okbtn");
    EXPECT_THAT(office.messages(), ElementsAre("無列印資料!"));
    EXPECT_THAT(office.printouts(), IsEmpty());
}

TEST_F(ListPrint, UntickedCustomersAreLeftOutAndNoneLeftIsTold) {
    auto form = clerk.open("pctm");
    offered(form);
    auto ticks = clerk.window("ctmcho").press("togglebtn");
    EXPECT_THAT(ticks.column("sex"), ElementsAre("0", "0", "0"));
    ticks.press("togglebtn").clickCell(1, "sex").press("okbtn");
    EXPECT_THAT(office.printout().text(), testing::Not(Says("李大華")));

    offered(form);
    clerk.window("ctmcho").press("togglebtn").press("okbtn");
    EXPECT_THAT(office.messages(), ElementsAre("無列印資料!"));
}

/// A customer has some 120 fields and a list prints a few: it reads those that its layout or the site's export
/// program names, and those that the tick list and the SMS file need. The tick borrows the customer's own `sex`,
/// which the list prints as stored.
TEST_F(ListPrint, TheListReadsOnlyTheFieldsItUsesAndPrintsTheTicksFieldAsStored) {
    office.store().execute("UPDATE ctm SET sex = 2, idno = '12345675' WHERE ctmno = 'C1'");
    office.write("rpt/rpctm.layout", "use list\ncolumn \"代號\" ctmno 22mm\ncolumn \"性別\" sex 10mm\n"
                                     "column \"統編\" IDNO 25mm\n");
    office.write("prg/ex_pctm.js", "// The area's code: areano, and a word that is no field: zipcode\n");
    const Columns& all = *office.store().catalogue().table("ctm").columns;
    EXPECT_THAT(fieldsNamedBy(office.station(), "rpctm", "ex_pctm", all),
                UnorderedElementsAre("ctmno", "sex", "idno", "areano"));

    const auto listed = listedCustomers(
        office.store(), {.lastCode = "C2", .bornUntil = Date(2025, 6, 16), .createdUntil = Date(2025, 12, 31)},
        {"idno"});
    QStringList read;
    for (const Field& field : listed->columns())
        read << field.name;
    EXPECT_THAT(read, UnorderedElementsAre("ctmno", "ctmname", "motel2", "sex", "birthdate", "idno", "telmsg"));
    EXPECT_EQ(listed->count(), 2);

    auto form = clerk.open("pctm");
    offered(form);
    clerk.window("ctmcho").clickCell(1, "sex").press("okbtn");
    EXPECT_THAT(office.printout().lines(), testing::IsSupersetOf({"C1 2 12345675", "C4 0"}));
}

/// A list of customers holds their row ids and a few chunks of their rows, whatever their number, while the clerk
/// scrolls the tick list, unticks them all and ticks three far apart; those three are printed, as stored.
TEST_F(ListPrint, ALongListHoldsLittleMoreThanItsRowIdsAndPrintsWhatStaysTicked) {
    if (!heapIsCounted)
        GTEST_SKIP() << "the heap in use is counted through the GNU C library";
    constexpr int many = 30'000;
    addCustomers(office.store(), many);
    office.write("rpt/rpctm.layout", "use list\ncolumn \"代號\" ctmno 22mm\ncolumn \"性別\" sex 10mm\n");
    auto form = clerk.open("pctm");
    const double before = heapInUse();
    form.press("prvbtn");
    auto ticks = clerk.window("ctmcho");
    ASSERT_EQ(ticks.rowCount(), many + 3);
    // The rows from the fourth on are D100001, D100002 and so on.
    ticks.press("togglebtn").clickCell(1, "sex").clickCell(many / 2, "sex").clickCell(many + 2, "sex");
    EXPECT_EQ(ticks.cell(many / 2, "sex"), "1");
    EXPECT_EQ(ticks.cell(many / 2 + 1, "sex"), "0");
    EXPECT_LT(heapInUse() - before, 3.0 * 1024 * 1024);
    ticks.press("okbtn");
    const QStringList printed = office.printout().lines().filter(QRegularExpression("^[CD]\\d"));
    EXPECT_THAT(printed, ElementsAre("C2 0", "D114998 1", "D130000 0"));
}

/// Rows that the clerk corrects, removes or copies in the tick list are printed as the list holds them, each with the
/// customer's stored `sex`.
TEST_F(ListPrint, TheTickListPrintsItsRowsAsTheClerkCorrectedThem) {
    office.store().execute("UPDATE ctm SET sex = 2 WHERE ctmno = 'C4'");
    office.write("rpt/rpctm.layout", "use list\ncolumn \"代號\" ctmno 22mm\ncolumn \"名稱\" ctmname 30mm\n"
                                     "column \"性別\" sex 10mm\n");
    auto form = clerk.open("pctm");
    offered(form);
    auto ticks = clerk.window("ctmcho").typeCell(1, "ctmname", "李華").clickCell(0, "ctmno").press("scmdbtn2");
    ticks.clickCell(1, "ctmno").press("scmdbtn3");
    EXPECT_THAT(ticks.column("sex"), ElementsAre("1", "1", "1"));
    ticks.press("okbtn");
    const QStringList printed = office.printout().lines().filter(QRegularExpression("^C\\d"));
    EXPECT_THAT(printed, ElementsAre("C2 李華 0", "C4 陳三 2", "C4 陳三 2"));
}

TEST_F(ListPrint, TheSmsFileHoldsBig5LinesOfAHundredBytesNamedByTheEndDateOrToday) {
    auto form = clerk.open("pctm").choose("opkey1", "簡訊檔").type("getkey2", "10");
    // Without an end of the creation dates only those without a creation date remain, and today names the file.
    form.type("pchoice_x1.xendno", "");
    form.press("prvbtn");
    clerk.window("ctmcho").press("okbtn");
    EXPECT_THAT(office.printouts(), IsEmpty());
    EXPECT_THAT(office.messages(), ElementsAre(Says("簡訊檔傳輸完成,檔名:")));
    QFile file(office.station().path("\\msg\\20250616.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), big5::encode(big5::padded(big5::padded("陳三", 10) + " 0933", 100)) + "\r\n");
}

} // namespace
} // namespace nv::test
