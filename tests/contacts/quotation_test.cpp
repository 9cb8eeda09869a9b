/*
 * Checks the arithmetic of quotations twice: directly on rows and cursors, and through the
 * quotation form. The direct tests build lines in memory, run completeQuotation or
 * convertToNetPrices and compare the totals as text. The form tests share a fixture with one
 * customer, two goods and fixed settings; they type into the form and its dialogs and then read
 * the boxes or the stored columns. Settings are changed before the form is opened, and most of
 * these tests type a quotation number themselves because the fixture sets the serial to 1.
 */
#include "contacts/rules/quotations.h"

#include "support/clerk.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

// Amounts are kept as text and parsed to Decimal, so 123.45 is exact and no binary rounding gets
// into the expected totals.
struct Line {
    int number;
    const char* goods;
    const char* quantity;
    const char* price;
    const char* cost;
};

/// Two lines worked out by hand: 3 × 123.45 = 370.35 at a cost of 240.30; 7 × 10.50 = 73.50 at a cost of 29.75.
const std::vector<Line> twoLines{{1, "G1", "3", "123.45", "80.10"}, {2, "G2", "7", "10.5", "4.25"}};

Cursor linesOf(Store& store, const std::vector<Line>& lines) {
    // The condition is false for every row, so the cursor has the columns of qitem but starts
    // empty, whatever the table holds.
    Cursor cursor = store.select("SELECT * FROM qitem WHERE 1 = 0");
    for (const Line& line : lines) {
        cursor.append()
            .set("line_no", line.number)
            .set("goodno", line.goods)
            .set("tradeqty", *Decimal::parse(QString(line.quantity)))
            .set("saleprice", *Decimal::parse(QString(line.price)))
            .set("cost", *Decimal::parse(QString(line.cost)));
    }
    return cursor;
}

// Gives the totals in the order in which the expected lists are written: amount, cost, profit,
// margin, tax, total. Trailing zeros are not shown, so 173.80 reads 173.8.
QStringList figures(const Row& quotation) {
    QStringList shown;
    for (const char* field : {"amount", "totcost", "totprofit", "prate", "tax", "tamount"})
        shown << quotation.number(field).toString();
    return shown;
}

// The kinds differ in their tax: 1 adds 5 %, while 2, 3 and 0 add none. A typed tax overrides this
// unless it is zero under kind 1, where it is worked out again. With taxTyped false, an old value
// such as 30 is overwritten. The tax is a whole number even when the totals have two decimals.
TEST(QuotationFigures, FollowTheTaxKindTheDecimalsAndWhetherTaxIsTyped) {
    struct Case {
        const char* what;
        int kind;
        int totalDecimals;
        bool taxTyped;
        int typedTax;
        QStringList wanted; // amount, cost, profit, margin, tax, total
    };
    // Line amounts are rounded before they are added. With whole units the costs are 240 + 30 =
    // 270 and the profits 130.05 → 130 and 43.75 → 44, together 174.
    const Case cases[] = {
        // 370.35 → 370 and 73.50 → 74; tax 444 × 5 % = 22.2 → 22; margin 174 / 444.
        {"triplicate, whole units", 1, 0, false, 0, {"444", "270", "174", "0.3919", "22", "466"}},
        // 443.85 × 5 % = 22.1925 → 22; margin 173.80 / 443.85.
        {"triplicate, two decimals", 1, 2, false, 0, {"443.85", "270.05", "173.8", "0.3916", "22", "465.85"}},
        {"duplicate has no tax", 2, 0, false, 30, {"444", "270", "174", "0.3919", "0", "444"}},
        {"zero tax", 3, 2, false, 30, {"443.85", "270.05", "173.8", "0.3916", "0", "443.85"}},
        {"no kind", 0, 0, false, 0, {"444", "270", "174", "0.3919", "0", "444"}},
        {"a typed tax stays", 2, 0, true, 30, {"444", "270", "174", "0.3919", "30", "474"}},
        {"a typed tax of the triplicate kind stays", 1, 0, true, 25, {"444", "270", "174", "0.3919", "25", "469"}},
        {"a zero tax of the triplicate kind is worked out",
         1,
         0,
         true,
         0,
         {"444", "270", "174", "0.3919", "22", "466"}},
    };
    Office office;
    for (const Case& c : cases) {
        // A new row and new lines for each case, because completeQuotation writes to both.
        Row quotation = office.store().newRow("quot");
        quotation.set("taxmark", c.kind).set("tax", c.typedTax);
        Cursor lines = linesOf(office.store(), twoLines);
        completeQuotation(quotation, lines,
                          {.priceDecimals = 2, .totalDecimals = c.totalDecimals, .taxTyped = c.taxTyped});
        EXPECT_EQ(figures(quotation), c.wanted) << c.what;
    }
}

// A line counts only if it has a line number and a goods number. The second line here has number 0
// and the third has no goods, so both are removed from the cursor, and their price of 1000 never
// reaches the totals.
TEST(QuotationFigures, LinesThatAreDroppedDoNotCount) {
    Office office;
    Row quotation = office.store().newRow("quot");
    quotation.set("quotno", "Q1").set("ctmno", "M1").set("datadate", Date(2025, 6, 2)).set("curtype", "USD");
    quotation.set("exrate", *Decimal::parse(u"30.5")).set("taxmark", 1);
    Cursor lines = linesOf(office.store(), {{1, "G1", "2", "100", "60"},
                                            {0, "G2", "5", "1000", "1"},
                                            {3, "", "4", "1000", "1"},
                                            {4, "G3", "1", "10.5", "12"}});
    completeQuotation(quotation, lines, {});

    // 200 + 10.50 → 211 (half away from zero) with costs 120 + 12, and a loss of 1.50 → -2 on the last line.
    EXPECT_EQ(figures(quotation), QStringList({"211", "132", "78", "0.3697", "11", "222"}));
    ASSERT_EQ(lines.count(), 2);
    // The lines that are kept take the number, customer, date, currency and rate from the
    // quotation; linesOf sets none of these.
    for (const Row& line : lines) {
        EXPECT_EQ(line.text("quotno"), "Q1");
        EXPECT_EQ(line.text("ctmno"), "M1");
        EXPECT_EQ(line.date("datadate"), Date(2025, 6, 2));
        EXPECT_EQ(line.text("curtype"), "USD");
        EXPECT_EQ(line.number("exrate").toString(), "30.5");
    }
    // On the line itself the loss keeps its decimals; rounding to -2 happens just for the total.
    EXPECT_EQ(lines.at(1).number("profit").toString(), "-1.5");
}

TEST(QuotationFigures, HalfAUnitOfTaxRoundsUpAndNoLinesGiveNothing) {
    Office office;
    Row quotation = office.store().newRow("quot");
    quotation.set("taxmark", 1);
    Cursor lines = linesOf(office.store(), {{1, "G1", "1", "1010", "0"}});
    completeQuotation(quotation, lines, {});
    // 1010 × 5 % = 50.5, which rounds to 51.
    EXPECT_EQ(quotation.number("tax").toString(), "51");

    // The same row still holds the figures of the first run, so the zeros prove that they are
    // overwritten. The margin is 0 as well, although there is no amount to divide by.
    Cursor none = linesOf(office.store(), {});
    completeQuotation(quotation, none, {});
    EXPECT_EQ(figures(quotation), QStringList({"0", "0", "0", "0", "0", "0"}));
}

// Each price is divided by 1.05 and the kind changes from 2 to 1, which adds the tax back on top.
// The tax is 250 × 5 % = 12.5 → 13, so the total of 263 equals the rounded amount before the
// change. It is worked out although taxTyped is true, because the tax is zero. The costs are 0,
// hence a margin of 1.
TEST(QuotationFigures, NetPricesTakeTheTaxOutOfTheLines) {
    Office office;
    Row quotation = office.store().newRow("quot");
    quotation.set("taxmark", 2);
    // 105 → 100 and 52.50 → 50: the subtotal falls from 2 × 105 + 52.50 = 262.50 (263) to 250.
    Cursor lines = linesOf(office.store(), {{1, "G1", "2", "105", "0"}, {2, "G2", "1", "52.5", "0"}});
    convertToNetPrices(quotation, lines, {.priceDecimals = 2, .totalDecimals = 0, .taxTyped = true});
    EXPECT_EQ(lines.at(0).number("saleprice").toString(), "100");
    EXPECT_EQ(lines.at(1).number("saleprice").toString(), "50");
    EXPECT_EQ(quotation.integer("taxmark"), 1);
    EXPECT_EQ(figures(quotation), QStringList({"250", "0", "250", "1", "13", "263"}));
}

class QuotationForm : public testing::Test {
protected:
    QuotationForm() {
        // Payment type 2 with 30 days is what the form words as 月結 30 天內期票.
        office.add("ctm", {{"ctmno", "M00001"}, {"ctmname", "大同商行"}, {"paytype", 2}, {"payday", 30}});
        // G1 can also be counted in boxes (箱) of 4, which the quantity dialog uses. G2 has no such
        // unit.
        office.add("goods", {{"goodno", "G1"},
                             {"goodname", "辦公椅"},
                             {"unit", "張"},
                             {"listprice", 1200},
                             {"cost", 700},
                             {"punit1", "箱"},
                             {"pquan1", 4}});
        office.add("goods",
                   {{"goodno", "G2"}, {"goodname", "檔案櫃"}, {"unit", "座"}, {"listprice", 3000}, {"cost", 2100}});
        office.settings().set(setting::totalDecimals, "0");
        office.settings().set(setting::priceDecimals, "2");
        // With 1 the clerk types the number. The saving test sets 0 and gets Q00001 without typing
        // one.
        office.settings().set(setting::quotationSerial, "1");
    }

    // Puts a line straight into qitem, without a quotation record. Customer and goods are fixed to
    // M00001 and G1, so a test that quotes this pair finds the line among its earlier prices.
    void storeEarlierLine(const QString& number, Date day, int price) {
        office.add("qitem", {{"quotno", number},
                             {"datadate", day},
                             {"ctmno", "M00001"},
                             {"goodno", "G1"},
                             {"line_no", 1},
                             {"tradeqty", 1},
                             {"saleprice", price}});
    }

    Office office;
    Clerk clerk{office};
};

// The third line has a quantity but no goods: it shows on the form, adds nothing to the amount and
// is left out on saving. No price is typed for G1, so its list price of 1200 is taken.
TEST_F(QuotationForm, SavesTheLinesWithTheirGoodsAndTheFiguresOfWhatIsKept) {
    office.settings().set(setting::quotationSerial, "0");
    auto form = clerk.open("quot").press("newbtn");
    form.type("ctmno", "M00001").key(Qt::Key_Tab);
    EXPECT_EQ(form.text("payment"), "月結 30 天內期票");
    form.typeCell(0, "goodno", "G1").typeCell(0, "tradeqty", "3");
    form.typeCell(1, "goodno", "G2").typeCell(1, "tradeqty", "1").typeCell(1, "saleprice", "2850.5");
    form.typeCell(2, "tradeqty", "9").key(Qt::Key_Return);
    EXPECT_THAT(form.column("品項名稱"), ElementsAre("辦公椅", "檔案櫃", ""));
    // 3 × 1,200 + 2,850.50 → 6,451 (half away), tax 322.55 → 323.
    EXPECT_EQ(form.text("amount"), "6451");
    form.key(Qt::Key_F3);

    EXPECT_THAT(office.column("quot", "quotno"), ElementsAre("Q00001"));
    EXPECT_THAT(office.column("quot", "amount"), ElementsAre("6451"));
    EXPECT_THAT(office.column("quot", "tax"), ElementsAre("323"));
    EXPECT_THAT(office.column("quot", "tamount"), ElementsAre("6774"));
    EXPECT_THAT(office.column("quot", "totcost"), ElementsAre("4200"));
    EXPECT_THAT(office.column("quot", "totprofit"), ElementsAre("2251"));
    EXPECT_THAT(office.column("quot", "prate"), ElementsAre("0.3489"));
    EXPECT_THAT(office.column("qitem", "goodno"), ElementsAre("G1", "G2"));
    EXPECT_THAT(office.column("qitem", "cost"), ElementsAre("700", "2100"));
    // The profit of a line is per unit: 1200 - 700 = 500, although three are sold.
    EXPECT_THAT(office.column("qitem", "profit"), ElementsAre("500", "750.5"));
    EXPECT_THAT(office.column("qitem", "quotno"), ElementsAre("Q00001", "Q00001"));
    EXPECT_THAT(office.column("qitem", "curtype"), ElementsAre("NTD", "NTD"));
}

// Enter goes down the boxes of the customer's side, then down those of the terms beside them. The remark is a memo,
// in which Enter begins a line: it is left by Tab.
TEST_F(QuotationForm, EnterGoesFromTheCustomerDownItsSideAndThenToTheDiscount) {
    for (const bool currency : {false, true}) {
        office.settings().set(setting::quotationShowsCurrency, currency ? "1" : "0");
        auto form = clerk.open("quot").press("newbtn").type("ctmno", "M00001");
        QStringList order;
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Return, Qt::Key_Return, Qt::Key_Tab})
            order << form.key(key).focused();
        // These two steps run only when the currency boxes are shown; without them the order ends
        // at the discount.
        for (int step = 0; currency && step < 2; ++step)
            order << form.key(Qt::Key_Return).focused();
        QStringList wanted{"vaidity", "payment", "rem", "discrate"};
        if (currency)
            wanted << "curtype"
                   << "exrate";
        EXPECT_EQ(order, wanted) << (currency ? "with the currency" : "without it");
        // The new quotation is given up before the form is closed, so nothing is stored and the
        // second round starts alike. The answer is set first in case closing asks.
        form.press("abortbtn");
        office.answer(Answer::Yes);
        form.press("closebtn");
    }
}

// The lines are stored out of date order, so the list A3, A2, A1 proves that it is sorted by date
// with the newest first. With the setting at 1 the new line takes the price of A3; a double click
// on A1 then replaces it with 1100.
TEST_F(QuotationForm, TheLatestPriceComesFirstAndIsTakenWhenTheOfficeSaysSo) {
    storeEarlierLine("A1", Date(2025, 5, 1), 1100);
    storeEarlierLine("A3", Date(2025, 6, 10), 1050);
    storeEarlierLine("A2", Date(2025, 5, 20), 1080);
    office.settings().set(setting::quotationPriceSource, "1");
    auto form = clerk.open("quot").press("newbtn").type("quotno", "B1").type("ctmno", "M00001");
    form.typeCell(0, "goodno", "G1").key(Qt::Key_Tab);
    EXPECT_EQ(form.cell(0, "saleprice"), "1050.00");

    form.press("lookcqpribtn");
    auto history = clerk.window("lookcqpri");
    EXPECT_THAT(history.column("quotno"), ElementsAre("A3", "A2", "A1"));
    history.doubleClickCell(2, "quotno");
    EXPECT_EQ(form.cell(0, "saleprice"), "1100.00");
}

TEST_F(QuotationForm, DialogsSetQuantityDiscountAndTax) {
    office.settings().set(setting::quotationTaxComputed, "1");
    auto form = clerk.open("quot").press("newbtn").type("quotno", "B1");
    form.typeCell(0, "goodno", "G1").key(Qt::Key_Tab);

    form.press("qtqtybtn");
    clerk.window("getqtqty").type("pqty1", "2").type("pqty4", "3").press("okbtn");
    EXPECT_EQ(form.cell(0, "tradeqty"), "11"); // 2 boxes of 4 and 3 loose
    form.press("qtqtybtn");
    // Five boxes would make 20, but Cancel throws the entry away and the line keeps its 11.
    clerk.window("getqtqty").type("pqty1", "5").key(Qt::Key_Tab).press("cancelbtn");
    EXPECT_EQ(form.cell(0, "tradeqty"), "11");

    form.press("cqpribtn");
    // 85 means 85 % of the price: 1200 × 0.85 = 1020, and 11 × 1020 = 11220.
    clerk.window("getcqpri").type("discrate", "85").press("okbtn");
    EXPECT_EQ(form.cell(0, "saleprice"), "1020.00");
    EXPECT_EQ(form.text("amount"), "11220");

    form.choose("taxmark", "二聯").press("qtaxbtn");
    // 二聯 has no tax of its own. The dialog's 2.5 % of 11220 is kept as a typed tax, which is why
    // it is still 281 after saving.
    clerk.window("getqtax").type("taxrate", "2.5").press("okbtn");
    EXPECT_EQ(form.text("tax"), "281"); // 280.5 rounds up
    form.key(Qt::Key_F3);
    EXPECT_THAT(office.column("quot", "tax"), ElementsAre("281"));
    EXPECT_THAT(office.column("qitem", "pqty1"), ElementsAre("2"));
    EXPECT_THAT(office.column("qitem", "discrate"), ElementsAre("85"));
}

// A rate of 0 stands for none, and only then is the rate of the currency filled in. The test sets
// it back to 0 before each further step, since the rate just taken would otherwise be kept and the
// step would prove nothing.
TEST_F(QuotationForm, AQuotationWithoutARateTakesItsCurrencysWhenOneIsChosenOrTheBoxIsLeft) {
    office.settings().set(setting::quotationShowsCurrency, "1");
    office.add("currency", {{"curtype", "USD"}, {"exrate", "32.125"}});
    auto form = clerk.open("quot").press("newbtn").type("quotno", "B1").choose("curtype", "USD");
    EXPECT_EQ(form.text("exrate"), "1.0000") << "a rate of its own stays";
    form.type("exrate", "0").choose("curtype", "USD");
    EXPECT_EQ(form.text("exrate"), "32.1250") << "the currency shown, chosen again";
    form.type("exrate", "0").type("curtype", "USD").key(Qt::Key_Tab);
    EXPECT_EQ(form.text("exrate"), "32.1250") << "the box left";
}

TEST_F(QuotationForm, SeveralGoodsBecomeNumberedLinesWithCostsInTheQuotationsCurrency) {
    office.settings().set(setting::quotationShowsCurrency, "1");
    office.add("currency", {{"curtype", "USD"}, {"exrate", 32}});
    auto form = clerk.open("quot").press("newbtn").type("quotno", "B1");
    form.type("exrate", "0").choose("curtype", "USD");
    EXPECT_EQ(form.text("exrate"), "32.0000");

    form.press("goodsbtn");
    auto list = clerk.window("qgoodsel");
    // Two goods are marked and a quantity is typed for the second alone; the first one gets 1.
    list.clickCell(0, "selmark").clickCell(1, "selmark").typeCell(1, "tradeqty", "2").press("okbtn");
    EXPECT_THAT(form.column("line_no"), ElementsAre("1", "2"));
    // The costs of 21.875 and 65.625 are rounded to the two price decimals set by the fixture,
    // with halves going up.
    EXPECT_THAT(form.column("cost"), ElementsAre("21.88", "65.63")); // 700 / 32 and 2,100 / 32
    EXPECT_THAT(form.column("tradeqty"), ElementsAre("1", "2"));
}

// The tax setting counts from 0 and the stored kind from 1, so "0" gives kind 1 and "2" gives kind
// 3, while a blank gives 0. An empty currency falls back to NTD. A blank price source leaves the
// price at zero.
TEST_F(QuotationForm, ANewQuotationTakesTheOfficesDefaults) {
    struct Case {
        const char* taxKind;
        const char* currency;
        const char* priceSource;
        int wantedKind;
        const char* wantedCurrency;
        const char* wantedPrice;
    };
    const Case cases[] = {
        {"0", "", "0", 1, "NTD", "1200.00"},
        {"1", "USD", "0", 2, "USD", "1200.00"},
        {"2", "", "1", 3, "NTD", "1200.00"}, // no earlier price: the standard one
        {" ", "", " ", 0, "NTD", "0.00"},    // neither kind nor price
    };
    office.settings().set(setting::quotationShowsCurrency, "1");
    for (const Case& c : cases) {
        office.settings().set(setting::defaultTaxKind, c.taxKind);
        office.settings().set(setting::homeCurrency, c.currency);
        office.settings().set(setting::quotationPriceSource, c.priceSource);
        auto form = clerk.open("quot").press("newbtn").type("quotno", "B1");
        form.typeCell(0, "goodno", "G1").key(Qt::Key_Tab);
        EXPECT_EQ(form.value("taxmark").integer(), c.wantedKind) << c.taxKind;
        EXPECT_EQ(form.text("curtype"), c.wantedCurrency) << c.currency;
        EXPECT_EQ(form.cell(0, "saleprice"), c.wantedPrice) << c.priceSource;
        // Giving up the quotation lets the next case use the number B1 again, and it leaves no
        // earlier price that the third case could find.
        form.press("abortbtn").press("closebtn");
    }
}

// Q0 is dated one day before the period, and Q2 belongs to a customer who is not on file, so
// neither is listed. Q3 is stored before Q1 but comes after it in the list.
TEST_F(QuotationForm, SearchListsThePeriodsQuotationsOfKnownCustomers) {
    office.add("quot", {{"quotno", "Q3"}, {"ctmno", "M00001"}, {"datadate", Date(2025, 6, 16)}, {"tamount", 300}});
    office.add("quot", {{"quotno", "Q1"}, {"ctmno", "M00001"}, {"datadate", Date(2025, 6, 10)}, {"tamount", 100}});
    office.add("quot", {{"quotno", "Q2"}, {"ctmno", "GONE"}, {"datadate", Date(2025, 6, 12)}});
    office.add("quot", {{"quotno", "Q0"}, {"ctmno", "M00001"}, {"datadate", Date(2025, 5, 31)}});
    auto form = clerk.open("quot").press("seabtn");
    clerk.window("quosfmt").type("xbeginno", "114.6.1").key(Qt::Key_Tab).press("okbtn");
    auto hits = clerk.window("lookquot");
    EXPECT_THAT(hits.column("quotno"), ElementsAre("Q1", "Q3"));
    EXPECT_THAT(hits.column("ctmname"), ElementsAre("大同商行", "大同商行"));
    hits.doubleClickCell(1, "quotno");
    EXPECT_EQ(form.text("quotno"), "Q3");

    form.press("seabtn");
    // A search by number goes straight to the quotation, without a list, even though the customer
    // of Q2 is unknown.
    clerk.window("quosfmt").type("quotno", "Q2").press("okbtn");
    EXPECT_EQ(form.text("quotno"), "Q2");
}

TEST_F(QuotationForm, BothLayoutsPrint) {
    office.add("quot", {{"quotno", "Q1"},
                        {"ctmno", "M00001"},
                        {"datadate", Date(2025, 6, 16)},
                        {"amount", 2400},
                        {"tax", 120},
                        {"tamount", 2520},
                        {"vaidity", "三十天"}});
    // The line carries no goods name, so the 辦公椅 printed by the photo layout comes from the goods
    // record.
    office.add("qitem", {{"quotno", "Q1"},
                         {"ctmno", "M00001"},
                         {"goodno", "G1"},
                         {"line_no", 1},
                         {"tradeqty", 2},
                         {"saleprice", 1200},
                         {"datadate", Date(2025, 6, 16)}});
    // The argument opens the form on Q1, the quotation that the print window then takes over.
    auto form = clerk.open("quot", {.arguments = {"Q1"}}).press("prnbtn");
    auto print = clerk.window("pquot");
    print.press("prvbtn");
    Printout plain = office.printout();
    EXPECT_THAT(plain.text().toStdString(), testing::HasSubstr("大同商行"));
    EXPECT_THAT(plain.text().toStdString(), testing::HasSubstr("2,520"));
    print.click("照片").press("prvbtn");
    EXPECT_THAT(office.printout().text().toStdString(), testing::HasSubstr("辦公椅"));

    auto period = clerk.open("pdayqc");
    // The period report needs no quotation to be open; 114.06.01 is 1 June 2025, and Q1 of 16 June
    // falls after it.
    period.type("xbeginno", "114.06.01").press("prvbtn");
    EXPECT_THAT(office.printout().text().toStdString(), testing::HasSubstr("Q1"));
}

} // namespace
} // namespace nv::test
