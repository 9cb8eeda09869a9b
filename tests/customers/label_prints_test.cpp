/*
 * Tests the printing of address labels for customers and prospects, from the choice of addressees
 * to the pages, the spreadsheet file and the SMS file. A print window selects the rows, a copies
 * editor lets the clerk change addresses and quantities, and the print then repeats each row by
 * its quantity. Two fixtures supply the addressees, and the tests follow this path through the
 * windows. Others call labelledCustomers and LabelRows directly, to check which fields are read
 * and how much memory long lists take.
 */
#include "classes/forms/print_form.h"
#include "customers/rules/labels.h"
#include "platform/values/big5.h"
#include "support/clerk.h"
#include "support/many_rows.h"
#include "support/rows.h"

#include <QFile>
#include <QRegularExpression>
#include <QTableView>

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

/// The paper's size in whole millimetres; the document measures it in points.
QSize millimetres(const Printout& printout) {
    // A point is 1/72 inch and an inch is 25.4 mm. The result is rounded to whole millimetres, so
    // a paper 595 points wide counts as 210 mm.
    constexpr double millimetresToAPoint = 25.4 / 72;
    return (printout.document.paper * millimetresToAPoint).toSize();
}

// Two customers are of class 甲 and one of class 乙, so the class filter has something to leave out.
// C2 also has no contact and no area number.
class CustomerLabels : public testing::Test {
protected:
    CustomerLabels() {
        office.add("ckind", {{"ckindno", "甲"}});
        office.add("ckind", {{"ckindno", "乙"}});
        office.add("ctm", {{"ctmno", "C1"},
                           {"ctmname", "鼎宏公司"},
                           {"ckindno", "甲"},
                           {"attention", "王一"},
                           {"addressc", "台北市中山路1號"},
                           {"areano", "104"}});
        office.add("ctm", {{"ctmno", "C2"}, {"ctmname", "乙方公司"}, {"ckindno", "乙"}, {"addressc", "台中市"}});
        office.add("ctm", {{"ctmno", "C3"},
                           {"ctmname", "宏達公司"},
                           {"ckindno", "甲"},
                           {"attention", "李三"},
                           {"addressc", "台北市民生路3號"},
                           {"areano", "105"}});
    }

    /// Opens the copies editor over the customers of class 甲, with `press`.
    Window copiesOfClass(Window& form, const QString& press) {
        // The copies editor opens on the press, before any output. The chosen class stays in the
        // print window and still applies to the next press.
        form.choose("combo10", "甲").press(press);
        return clerk.window("plabbroc");
    }

    Office office;
    Clerk clerk{office};
};

TEST_F(CustomerLabels, EachCustomerRepeatsByItsCopiesOnLabelsOfTheirTrueSize) {
    auto form = clerk.open("plabelc");
    auto copies = copiesOfClass(form, "prvbtn");
    EXPECT_THAT(copies.column("ctmno"), ElementsAre("C1", "C3"));
    EXPECT_THAT(copies.column("prnqty"), ElementsAre("1", "1"));
    // On the roll each label is a page of its own: three copies for C1 and none for C3 make three
    // pages.
    copies.typeCell(0, "prnqty", "3").typeCell(1, "prnqty", "0").press("okbtn");
    Printout roll = office.printout();
    EXPECT_EQ(roll.layout, "lplabelt");
    EXPECT_EQ(millimetres(roll), QSize(101, 38));
    // The count is asserted, because the loop below asks for pages 1 to 3.
    ASSERT_EQ(roll.pageCount(), 3);
    for (int page = 1; page <= 3; ++page)
        EXPECT_THAT(roll.page(page), Contains(Says("鼎宏公司　王一　收")));

    form.choose("opkey1", "A4 標籤紙").press("prvbtn");
    // The copies of the first print are not kept: C1 is back at 1. With two for C3 that makes
    // three labels, which fit on one A4 sheet.
    clerk.window("plabbroc").typeCell(1, "prnqty", "2").press("okbtn");
    Printout sheet = office.printout();
    EXPECT_EQ(sheet.layout, "lplabelc");
    EXPECT_EQ(millimetres(sheet), QSize(210, 297));
    EXPECT_EQ(sheet.pageCount(), 1);
    EXPECT_EQ(sheet.text().count("收"), 3);
    EXPECT_EQ(sheet.text().count("宏達公司　李三　收"), 2);
}

// The clerk checks and corrects each label's address in the copies editor, so a full one shows whole.
/// A customer has some 120 fields and a label shows five: those are read, with any that the caller names.
TEST_F(CustomerLabels, OnlyTheFieldsThatALabelShowsOrTheCallerNamesAreRead) {
    // The class restricts the rows but is not shown on a label, so it must not appear among the
    // fields read. prnqty is there besides the five and tel1, because it holds the copies.
    const auto labelled =
        labelledCustomers(office.store(), office.settings(), {.lastCode = "C9", .customerClass = "甲"}, {"tel1"});
    QStringList read;
    for (const Field& field : labelled->columns())
        read << field.name;
    EXPECT_THAT(read,
                testing::UnorderedElementsAre("ctmno", "ctmname", "attention", "addressc", "areano", "tel1", "prnqty"));
    EXPECT_EQ(labelled->count(), 2);
    // A label fills those five alone; the fields that a site's layout names besides stay blank.
    office.store().execute("update ctm set tel1 = '02-1234', ckindno = '甲'");
    // The two fields are filled in the table first, so a blank in the list means that they were
    // left out and not that nothing was stored. "*" names no single field and has to give the same
    // blanks.
    for (const QStringList& named : {QStringList{"tel1", "ckindno"}, QStringList{"*"}}) {
        const auto listed = labelledCustomers(office.store(), office.settings(), {.lastCode = "C9"}, named);
        // Without this check an empty list would pass the loop below without testing anything.
        ASSERT_GT(listed->count(), 0);
        for (int row = 0; row < listed->count(); ++row) {
            EXPECT_FALSE(listed->at(row).isBlank("ctmno"));
            for (const char* field : {"tel1", "ckindno"})
                EXPECT_TRUE(listed->at(row).isBlank(field)) << field;
        }
    }
}

TEST_F(CustomerLabels, TheCopiesEditorShowsAWholeAddress) {
    const QString address = "新北市板橋區文化路一段一百八十八巷十號";
    // Makes sure of the length that the test relies on: nineteen characters of two bytes each in
    // Big5.
    ASSERT_EQ(big5::encode(address).size(), 38);
    office.store().execute("update ctm set addressc = ? where ctmno = 'C1'", {address});
    auto form = clerk.open("plabelc");
    const auto* grid = copiesOfClass(form, "prvbtn").form().findChild<QTableView*>();
    // The column is found by its place, so the heading is checked before the width is measured.
    const int column = 3;
    ASSERT_EQ(grid->model()->headerData(column, Qt::Horizontal).toString().trimmed(), "地址");
    // The width is compared with the address as drawn in the grid's own font, plus eight pixels,
    // so the test holds for whatever font is in use.
    EXPECT_GT(grid->columnWidth(column), grid->fontMetrics().horizontalAdvance(address) + 8);
}

TEST_F(CustomerLabels, TheChosenPagesArePrinted) {
    auto form = clerk.open("plabelc");
    // A right-click on the print button opens the page choice, and the copies editor follows once
    // that is confirmed.
    form.rightClick("prtbtn");
    clerk.window("getppage").choose("scope", "頁數").type("pages", "2-3").press("okbtn");
    // No class is chosen, so there are 4 + 1 + 1 = 6 labels on as many pages. Pages 2 to 3 leave
    // two.
    clerk.window("plabbroc").typeCell(0, "prnqty", "4").press("okbtn");
    Printout printed = office.printout();
    EXPECT_EQ(printed.mode, PrintMode::Printer);
    EXPECT_EQ(printed.pageCount(), 2);
}

TEST_F(CustomerLabels, FiltersKeepExactDistrictsAndCodesAndTheAddressAnywhere) {
    office.add("ctmarea", {{"areano", "104"}, {"areaname", "中山"}});
    office.add("ctmarea", {{"areano", "105"}, {"areaname", "松山"}});
    // Only C1 gets a district. C3 has an area number but no district, so the two filters can be
    // told apart.
    office.store().execute("update ctm set placeno = '中山' where ctmno = 'C1'");
    auto form = clerk.open("plabelc");
    // Opens the copies editor to see who is listed and leaves it with Escape, which has to print
    // nothing. The last line of the test relies on that.
    const auto listed = [&] {
        form.press("prvbtn");
        const QStringList codes = clerk.window("plabbroc").column("ctmno");
        clerk.window("plabbroc").key(Qt::Key_Escape);
        return codes;
    };
    EXPECT_THAT(listed(), ElementsAre("C1", "C2", "C3"));
    form.type("getkey1", "民生");
    EXPECT_THAT(listed(), ElementsAre("C3"));
    // The % stands for any text between the two parts, so both addresses in 台北市 that end in 號 are
    // found.
    form.type("getkey1", "台北市%號");
    EXPECT_THAT(listed(), ElementsAre("C1", "C3"));
    form.choose("combo11", "中山");
    EXPECT_THAT(listed(), ElementsAre("C1"));
    // The filters add up. The district has to be cleared first, because 中山 and area 105 have no
    // customer in common. The address text from before still applies.
    form.type("combo11", "").choose("combo12", "105");
    EXPECT_THAT(listed(), ElementsAre("C3"));
    EXPECT_THAT(office.printouts(), IsEmpty());
}

TEST_F(CustomerLabels, WithoutPresetCopiesNothingIsPrintedUntilTheClerkGivesSome) {
    // With this setting at "1" the copies start at 0 and not at 1.
    office.settings().set(setting::labelsPresetOneCopy, "1");
    auto form = clerk.open("plabelc");
    auto copies = copiesOfClass(form, "prvbtn");
    EXPECT_THAT(copies.column("prnqty"), ElementsAre("0", "0"));
    copies.press("okbtn");
    // Confirming the editor unchanged is allowed, but no label may come out of it.
    EXPECT_EQ(office.printout().text().count("收"), 0);
}

/// The copies editor over many customers holds their row ids and a few chunks of their rows, whatever their number;
/// the labels are those that the clerk gives copies.
TEST_F(CustomerLabels, ManyCustomersHoldLittleMoreThanTheirRowIdsWhileTheClerkGivesCopies) {
    if (!heapIsCounted)
        GTEST_SKIP() << "the heap in use is counted through the GNU C library";
    constexpr int many = 30'000;
    addCustomers(office.store(), many, "甲");
    // Copies start at 0, so just the two rows filled in below give labels.
    office.settings().set(setting::labelsPresetOneCopy, "1");
    auto form = clerk.open("plabelc");
    // Taken after the print window has opened, so that its own memory is not counted as the
    // editor's.
    const double before = heapInUse();
    auto copies = copiesOfClass(form, "prvbtn");
    // C1 and C3 come first, in stored order, and then 客戶1, 客戶2 and so on.
    ASSERT_EQ(copies.rowCount(), many + 2);
    // Two rows come before 客戶1, so row 15000 is 客戶14999 and the last row, 30001, is 客戶30000.
    copies.typeCell(many / 2, "prnqty", "2").typeCell(many + 1, "prnqty", "1");
    // 3 MiB over some 30,000 rows is about 105 bytes a row, too little to keep whole customers in
    // memory.
    EXPECT_LT(heapInUse() - before, 3.0 * 1024 * 1024);
    copies.press("okbtn");
    const QString labels = office.printout().text();
    // Two copies and one copy. The rows without copies add nothing.
    EXPECT_EQ(labels.count("收"), 3);
    EXPECT_EQ(labels.count("客戶14999"), 2);
    EXPECT_EQ(labels.count("客戶30000"), 1);
}

/// A label each for many customers costs the list of them, not a row for each label: the labels are read as they
/// are printed, in the list's order.
TEST_F(CustomerLabels, ALabelEachForManyCustomersHoldsLittleMoreThanTheirRowIds) {
    if (!heapIsCounted)
        GTEST_SKIP() << "the heap in use is counted through the GNU C library";
    constexpr int many = 30'000;
    addCustomers(office.store(), many);
    // The list is made before the first measurement, so the limit applies to the labels and to
    // what reading them adds. The last code "Z" lies beyond the D codes of the many customers.
    const auto customers = labelledCustomers(office.store(), office.settings(), {.lastCode = "Z"}, {});
    const double before = heapInUse();
    double most = 0;
    {
        const LabelRows labels(customers, "prnqty");
        // The three customers of the fixture come on top, and everybody starts with one copy.
        ASSERT_EQ(labels.count(), many + 3);
        for (int index = 0; index < labels.count(); ++index) {
            // C1 to C3 come first, then the codes count up from D100001: index 3 gives 100000 + 3
            // - 2.
            const QString expected =
                index < 3 ? QStringList{"C1", "C2", "C3"}[index] : QString("D%1").arg(100000 + index - 2);
            ASSERT_EQ(labels.at(index).text("ctmno"), expected) << index;
            // The highest use is kept at each step, because memory taken and given back during the
            // loop would not show at its end.
            most = std::max(most, heapInUse() - before);
        }
    }
    // 1 MiB over some 30,000 labels is about 35 bytes for each.
    EXPECT_LT(most, 1.0 * 1024 * 1024);
}

/// Each row with a code gives as many labels as its copies, one after another; a row without a code, or without
/// copies, gives none, and nothing is asked for past the last label.
TEST(LabelRows, EachRowWithACodeRepeatsByItsCopiesInItsPlace) {
    auto rows = std::make_shared<Cursor>(Cursor::of({"ctmno C(10)", "ctmname C(40)", "credit N(10)"}));
    // The rows without labels stand before, between and after the others: a blank code with
    // copies, zero copies and a negative number. P1, P4 and P5 give 2 + 1 + 3 = 6 labels.
    const std::vector<std::tuple<QString, int>> given{{"", 2},   {"P1", 2}, {"P2", 0}, {"P3", -1},
                                                      {"P4", 1}, {"", 1},   {"P5", 3}, {"", 0}};
    for (const auto& [code, copies] : given)
        rows->append().set("ctmno", code).set("ctmname", "名" + code).set("credit", copies);
    // The name of the quantity field is passed in. Customers keep their copies in prnqty and
    // prospects in credit.
    const LabelRows labels(rows, "credit");
    QStringList printed;
    for (int index = 0; index < labels.count(); ++index)
        printed << labels.at(index).text("ctmno") + " " + labels.at(index).text("ctmname");
    EXPECT_THAT(printed, ElementsAre("P1 名P1", "P1 名P1", "P4 名P4", "P5 名P5", "P5 名P5", "P5 名P5"));
    // The valid indexes run from 0 to one less than the count. Both neighbours of that range have
    // to throw and not return a blank row.
    EXPECT_THROW(labels.at(labels.count()), std::out_of_range);
    EXPECT_THROW(labels.at(-1), std::out_of_range);
    // A list without rows gives no labels. It has no name field either, so counting has to manage
    // with the code and the copies.
    EXPECT_EQ(LabelRows(std::make_shared<Cursor>(Cursor::of({"ctmno C(10)", "credit N(3)"})), "credit").count(), 0);
}

TEST_F(CustomerLabels, TheFileButtonHandsTheLabelsToTheSpreadsheetWithoutAHeading) {
    auto form = clerk.open("plabelc");
    // The file goes through the same copies editor as the print: two labels for C1 and one for C3.
    copiesOfClass(form, "trsbtn").typeCell(0, "prnqty", "2").press("okbtn");
    const QStringList opened = office.openedDocuments();
    ASSERT_EQ(opened.size(), 1);
    QFile file(opened.front());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines =
        big5::decodeLeniently(file.readAll()).split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
    // Three lines for three labels show that no heading was written. The check also guards the
    // indexes below.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_THAT(lines[0], Says("鼎宏公司"));
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_THAT(lines[2], Says("宏達公司"));
    EXPECT_THAT(office.printouts(), IsEmpty());
}

// The prospects differ in what the filters use: P3 has no grade, and the sources A1, A10 and BA1
// contain "A1" while B2 does not. Just P1 has a second address and a mobile number.
class ProspectLabels : public testing::Test {
protected:
    ProspectLabels() {
        for (const char* grade : {"A", "B"})
            office.add("ctmgrade", {{"gradeno", grade}});
        for (const char* market : {"01", "02"})
            office.add("market", {{"markno", market}});
        prospect("P1", "鼎宏物流", "A", "01", "A1", {{"addresss", "新竹市送貨一路"}, {"motel2", "0912345678"}});
        prospect("P2", "宏達電子", "B", "02", "A10", {});
        prospect("P3", "乙方貿易", "", "01", "BA1", {});
        prospect("P4", "丙丁公司", "A", "02", "B2", {});
    }

    void prospect(const char* code, const char* name, const char* grade, const char* market, const char* source,
                  Fields more) {
        // The extra fields come by value, so adding the common ones changes this copy and not the
        // caller's list.
        more.insert(more.end(), {{"ctmno", code},
                                 {"ctmname", name},
                                 {"gradeno", grade},
                                 {"markno", market},
                                 {"comeinno", source},
                                 {"datadate", Date(2025, 6, 1)}});
        office.add("ctmp", more);
    }

    Office office;
    Clerk clerk{office};
};

TEST_F(ProspectLabels, TheThreeStocksHaveTheirTrueSizes) {
    const struct {
        const char* paper;
        const char* layout;
        QSize size;
        int pages;
    } stocks[] = {{"連續標籤紙", "lplabeltt", {101, 38}, 3},
                  {"A4 標籤紙", "lplabelcc", {210, 297}, 1},
                  {"自定標籤", "lplabelm", {110, 77}, 3}};
    auto form = clerk.open("plabelp");
    for (const auto& [paper, layout, size, pages] : stocks) {
        SCOPED_TRACE(layout);
        form.choose("opkey1", paper).press("prvbtn");
        // The blank grade is below the lowest, so P3 is left out.
        auto copies = clerk.window("plabbrocc");
        EXPECT_THAT(copies.column("ctmno"), ElementsAre("P1", "P2", "P4"));
        // Here the copies are in the field credit. Setting P2 to 0 leaves two labels for each
        // stock.
        copies.typeCell(1, "credit", "0").press("okbtn");
        Printout printout = office.printout();
        EXPECT_EQ(printout.layout, layout);
        EXPECT_EQ(millimetres(printout), size);
        // The pages in the table are just used to tell a sheet, which holds both labels on one
        // page, from the stocks with a page for each label.
        EXPECT_EQ(printout.pageCount(), pages == 1 ? 1 : 2);
    }
}

TEST_F(ProspectLabels, TheSourceIsContainedAndAddressShortcutsFetchTheStoredAddress) {
    auto form = clerk.open("plabelp").type("combo1", "A1").press("prvbtn");
    auto copies = clerk.window("plabbrocc");
    // BA1 contains A1 as well, but P3 has no grade and stays out here too.
    EXPECT_THAT(copies.column("ctmno"), ElementsAre("P1", "P2"));
    // Once the cell is left, #3 is replaced by the address stored in addresss. A shortcut that
    // leads to no address stays as typed, as #9 shows.
    copies.typeCell(0, "addressc", "#3").key(Qt::Key_Tab);
    EXPECT_EQ(copies.cell(0, "addressc"), "新竹市送貨一路");
    copies.typeCell(1, "addressc", "#9").key(Qt::Key_Tab);
    EXPECT_EQ(copies.cell(1, "addressc"), "#9");
    // A right-click in the cell adds what the address pad composes.
    copies.clickCell(0, "addressc").rightClick("xbrowse1.addressc");
    // 號 is added at the end of the address already in the cell and does not replace it.
    clerk.window("getaddr").click("號").press("okbtn");
    EXPECT_EQ(copies.cell(0, "addressc"), "新竹市送貨一路號");
    // P1 keeps its single copy and P2 gets two, so the labels also show that the edited addresses
    // are printed and not the stored ones.
    copies.typeCell(1, "credit", "2").press("okbtn");
    const QString text = office.printout().text();
    EXPECT_EQ(text.count("新竹市送貨一路號"), 1);
    EXPECT_EQ(text.count("#9"), 2);
}

TEST_F(ProspectLabels, TheListTakesBlankGradesAndTheSmsFileIsBig5LinesEndingInCrLf) {
    auto form = clerk.open("plabelp1");
    form.press("prvbtn");
    Printout list = office.printout();
    EXPECT_EQ(list.layout, "rpctmp");
    // Unlike the label window, the list includes P3 with its blank grade.
    EXPECT_THAT(list.text(), Says("乙方貿易"));

    // With the box checked, the print button writes the SMS file, so no printout may appear.
    form.press("chkbox1").type("getkey2", "6").press("prtbtn");
    EXPECT_THAT(office.printouts(), IsEmpty());
    EXPECT_THAT(office.messages(), ElementsAre(Says("簡訊檔傳輸完成,檔名:")));
    QFile file(office.station().path("\\msg\\20250601.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Four prospects give four lines. The file ends in a line feed, so splitting leaves an empty
    // fifth part, checked below.
    ASSERT_EQ(lines.size(), 5);
    // The name is cut to three characters, followed by a blank and the mobile number. The line is
    // then filled up to 100 bytes of Big5, not 100 characters.
    EXPECT_EQ(lines[0], big5::encode(big5::padded("鼎宏物 0912345678", 100)) + '\r');
    // P2 has no mobile number, and its line is just as long: 100 bytes and the carriage return.
    EXPECT_EQ(lines[1].size(), 101);
    EXPECT_TRUE(lines[4].isEmpty());

    form.type("combo1", "ZZ").press("prvbtn");
    EXPECT_THAT(office.messages(), ElementsAre("無資料"));
}

/// A prospect has some ninety fields and the list prints a few: it reads those that its layout or the site's export
/// program names, and the name and mobile number that the SMS file writes.
TEST_F(ProspectLabels, TheListReadsOnlyTheFieldsThatItsLayoutItsProgramAndTheSmsFileName) {
    // The layout writes CTMNO in capitals, and it still has to be recognised as the field ctmno.
    office.write("rpt/rpctmp.layout", "use list\ncolumn \"代號\" CTMNO 22mm\ncolumn \"等級\" gradeno 10mm\n");
    // The field stands in a comment of the program and counts as named all the same.
    office.write("prg/ex_plabelp1.js", "// The source: comeinno\n");
    auto list = clerk.open("plabelp1");
    // The cast is to a reference, so a window of another class would throw here and not hand over
    // a null pointer.
    const std::vector<Report> listed = dynamic_cast<PrintForm&>(list.form()).reports();
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_THAT(fieldNamesOf(listed.front().rows),
                testing::UnorderedElementsAre("ctmno", "gradeno", "comeinno", "ctmname", "motel2", "telmsg"));
    list.press("prvbtn");
    // The printed line holds the two columns of the layout, the code and the grade. The other
    // fields are read but not shown.
    EXPECT_THAT(office.printout().lines(), Contains("P1 A"));
}

} // namespace
} // namespace nv::test
