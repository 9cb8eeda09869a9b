/*
 * Runs the cash journal, the item and month totals, the line lists and the prints against one
 * small set of vouchers, and checks that the reports agree with each other. The fixture stores the
 * vouchers afresh for each test, so every expected figure can be worked out from its constructor.
 * Reports are compared column by column as text. The same closing balance is reached through the
 * journal, the daily book and the item totals, so a change to one calculation shows up against the
 * others.
 */
#include "cash/rules/journal_reports.h"

#include "core/reporting/report_runner.h"
#include "core/station.h"
#include "support/office.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::Contains;
using testing::ElementsAre;

class JournalReports : public testing::Test {
protected:
    JournalReports() {
        office.add("costi", {{"itemno", "4101"}, {"itemname", "會費收入"}});
        office.add("costi", {{"itemno", "6101"}, {"itemname", "租金支出"}});
        // V1 and V5 lie one day outside May on either side: V1 may count only in the balance
        // brought forward, V5 not at all.
        voucher("V1", Date(2025, 4, 30), {{"4101", "1000.25", "0", "M1"}});
        voucher("V2", Date(2025, 5, 1), {{"4101", "100", "30", "M1"}, {"6101", "0", "50", "M2"}});
        voucher("V3", Date(2025, 5, 1), {});
        // Item 9999 has no row in costi and its line has no customer, which tests both the missing
        // name and the customer filters.
        voucher("V4", Date(2025, 5, 20), {{"4101", "200.5", "0", "M2"}, {"9999", "7", "0", ""}});
        voucher("V5", Date(2025, 6, 1), {{"4101", "300", "0", "M1"}});
    }

    struct Line {
        const char* item;
        const char* income;
        const char* expense;
        const char* customer;
    };

    // Stores a head in cash and numbers its lines from 1 in cashi; an empty list, as for V3,
    // leaves a head without lines. The parsed amounts are dereferenced unchecked, so each must be
    // a valid number.
    void voucher(const QString& number, Date day, const std::vector<Line>& lines) {
        office.add("cash", {{"tradeno", number}, {"datadate", day}});
        int lineNumber = 0;
        for (const Line& line : lines)
            office.add("cashi", {{"tradeno", number},
                                 {"datadate", day},
                                 {"line_no", ++lineNumber},
                                 {"itemno", line.item},
                                 {"tpricea", *Decimal::parse(QString(line.income))},
                                 {"tpriceb", *Decimal::parse(QString(line.expense))},
                                 {"ctmno", line.customer}});
    }

    static QStringList column(const Report& report, const QString& field) {
        QStringList values;
        for (const Row& row : report.rows)
            values << row[field].text();
        return values;
    }

    Office office;
    const Days may{Date(2025, 5, 1), Date(2025, 5, 31)};
};

TEST_F(JournalReports, TheJournalAndTheDailyBookAgreeWithTheItemAndMonthlyTotals) {
    const Report journal = periodJournal(office.station(), may, false);
    EXPECT_THAT(column(journal, "rem"), ElementsAre("上期結餘", "", "", "", ""));
    EXPECT_EQ(journal.rows.at(0).date("datadate"), Date(2025, 4, 30));
    // The exact balances are 1000.25, 1070.25, 1020.25, 1220.75 and 1227.75. Each is rounded for
    // display by itself, so the rounding does not add up from row to row.
    EXPECT_THAT(column(journal, "presum"), ElementsAre("1000", "1070", "1020", "1221", "1228"))
        << "whole units, while the balance keeps its cents";
    EXPECT_THAT(column(journal, "itemname"), ElementsAre("", "會費收入", "租金支出", "會費收入", ""));

    const Report days = periodJournal(office.station(), may, true);
    EXPECT_THAT(column(days, "datadate"), ElementsAre("2025-04-30", "2025-05-01", "2025-05-20"));
    // The opening row carries no income of its own; May 20 adds both lines of V4, 200.5 + 7.
    EXPECT_THAT(column(days, "tpricea"), ElementsAre("0", "100", "207.5"));
    EXPECT_EQ(days.variables.at("lnPresum"), journal.variables.at("lnPresum"));
    EXPECT_EQ(journal.variables.at("lnPresum").number(), *Decimal::parse(u"1227.75"));

    const Report items = itemTotals(office.station(), {may, "", "9999"}, true);
    EXPECT_THAT(column(items, "itemno"), ElementsAre("4101", "6101", "9999"));
    EXPECT_THAT(column(items, "tpricea"), ElementsAre("300.5", "0", "7"));
    // A running total that starts from zero: 300.5 - 30 = 270.5, then - 50 = 220.5, then + 7 =
    // 227.5.
    EXPECT_THAT(column(items, "presum"), ElementsAre("270.5", "220.5", "227.5"));
    // The period's movement is the same in both, after the balance brought forward with its cents.
    EXPECT_EQ(*Decimal::parse(u"1000.25") + items.rows.at(2).number("presum"),
              journal.variables.at("lnPresum").number());

    // Year 114 of the Minguo calendar is 2025. The last argument chooses income (false) or expense
    // (true).
    const Report months = monthsOfYear(office.station(), 114, {{}, "", "9999"}, false);
    EXPECT_THAT(column(months, "MAY"), ElementsAre("300.5", "0", "7"));
    EXPECT_THAT(column(months, "APR"), ElementsAre("1000.25", "0", "0"));
    // M2 has income but no expense on 4101 in V4, and that item keeps its row. Item 9999 drops out
    // because its line names no customer.
    const Report expense = monthsOfYear(office.station(), 114, {{}, "", "9999", "M2"}, true);
    EXPECT_THAT(column(expense, "itemno"), ElementsAre("4101", "6101")) << "an item of M2 with no expense has zeros";
    EXPECT_THAT(column(expense, "MAY"), ElementsAre("0", "50"));
}

TEST_F(JournalReports, ThePrintsCountTheLinesAndNotTheBalanceBroughtForward) {
    // May has four journal lines on two days; the opening row is printed too but must not raise
    // either count.
    for (const auto& [byDay, counted] : {std::pair(false, "總計 共 4 筆"), std::pair(true, "總計 共 2 筆")}) {
        xReport2(office.station(), {PrintMode::Preview}, periodJournal(office.station(), may, byDay));
        const QStringList lines = office.printout().lines();
        EXPECT_THAT(lines, Contains(Says("上期結餘")));
        EXPECT_THAT(lines, Contains(Says(counted))) << lines.join('\n').toStdString();
    }
}

// Earlier vouchers do leave a balance by July, yet it gets no row when nothing follows it.
TEST_F(JournalReports, APeriodWithoutLinesHasNoOpeningRow) {
    EXPECT_TRUE(periodJournal(office.station(), {Date(2025, 7, 1), Date(2025, 7, 31)}, false).rows.isEmpty());
}

TEST_F(JournalReports, LineListsKeepTheirCustomerAndGoods) {
    const Report lines = itemLines(office.station(), {may, "4101", "6101", "M1"}, "");
    EXPECT_THAT(column(lines, "tradeno"), ElementsAre("V2"));
    const Report byCustomer = customerLines(office.station(), may, "M1", "M2", "");
    EXPECT_THAT(column(byCustomer, "ctmno"), ElementsAre("M1", "M2", "M2")) << "a line without a customer is out";
    // No line has goods G1 yet, so the list is refused instead of coming back empty; the same call
    // succeeds below once V6 is stored.
    EXPECT_THROW(customerLines(office.station(), may, "M1", "M2", "G1"), Refusal);

    office.add(
        "cashi",
        {{"tradeno", "V6"}, {"datadate", Date(2025, 5, 2)}, {"itemno", "4101"}, {"ctmno", "M1"}, {"goodno", "G1"}});
    // The blanks around the member and goods codes must not prevent a match.
    EXPECT_THAT(column(itemLines(office.station(), {may, "4101", "4101", "M1 "}, " G1 "), "tradeno"),
                ElementsAre("V6"));
    EXPECT_THAT(column(customerLines(office.station(), may, "M1", "M2", "G1"), "tradeno"), ElementsAre("V6"));
}

} // namespace
} // namespace nv::test
