/*
 * Checks the fee and rental reports against small sets of rows whose sums can be worked out by
 * hand, and two of them against thousands of rows for the memory and the server round trips they
 * take. Rows go straight into the store through office.add() or SQL, a report function turns a
 * choice of ranges into a Report, and column() reads one field of its printed rows. The members
 * form a chain, M3 under M2 under M1, which the monthly collections depend on.
 */
#include "cash/rules/fee_reports.h"
#include "cash/rules/monthly_collections.h"

#include "cash/rules/rental_reports.h"
#include "core/station.h"
#include "platform/store/chunked_rows.h"
#include "platform/store/pg/link.h"
#include "support/many_rows.h"
#include "support/office.h"
#include "support/test_server.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

// Reads through printed(), the list that the chunked reports are walked by too, and gives the
// values as text, so dates compare as "2025-01-10" and amounts as "400".
QStringList column(const Report& report, const QString& field) {
    QStringList values;
    for (int index = 0; index < report.printed().count(); ++index)
        values << report.printed().at(index)[field].text();
    return values;
}

class FeeReports : public testing::Test {
protected:
    FeeReports() {
        office.add("ctm", {{"ctmno", "M1"}, {"ctmname", "甲"}, {"ckindno", "正會員"}});
        office.add("ctm", {{"ctmno", "M2"}, {"ctmname", "乙"}, {"parentno", "M1"}});
        office.add("ctm", {{"ctmno", "M3"}, {"ctmname", "丙"}, {"parentno", "M2"}});
        office.add("costi", {{"itemno", "A01"}, {"itemname", "月費"}});
    }

    // The slip number comes from the member alone, so a member's lines share one slip and differ
    // by due date. pay() builds the same number, which lets a payment carry the tradeno, itemno
    // and exdate of the line it settles.
    void charge(const QString& member, Date due, int amount, int paid = 0, int closed = 0) {
        office.add("chargei", {{"tradeno", "C" + member},
                               {"ctmno", member},
                               {"itemno", "A01"},
                               {"exdate", due},
                               {"amount", amount},
                               {"payamo", paid},
                               {"clsmark", closed}});
    }
    void pay(const QString& number, const QString& member, Date day, Date due, int amount) {
        office.add("paychai", {{"cashino", number},
                               {"ctmno", member},
                               {"datadate", day},
                               {"tradeno", "C" + member},
                               {"itemno", "A01"},
                               {"exdate", due},
                               {"tpay", amount}});
    }

    Office office;
};

/// The lines of every member of a large office are read a chunk at a time as they are printed, each with its member,
/// whatever their number.
TEST_F(FeeReports, TheLinesOfManyMembersAreReadAChunkAtATime) {
    if (!heapIsCounted)
        GTEST_SKIP() << "the heap in use is counted through the GNU C library";
    // A server that has gathered no statistics of the new rows yet may look each line's member up by a scan.
    const int many = onServer() ? 2'000 : 20'000;
    addCustomers(office.store(), many, "正會員");
    office.store().execute("INSERT INTO chargei (tradeno, ctmno, itemno, exdate, amount) SELECT 'C' || ctmno, ctmno, "
                           "'A01', ?, 100 FROM ctm WHERE ctmno LIKE 'D%'",
                           {Date(2025, 3, 1)});
    // Taken after the rows are stored, so that the difference below counts the report and not the
    // filling of the tables.
    const double before = heapInUse();
    // Codes compare as text, so D to D9 takes in the added customers, up to D120000, and leaves
    // out M1 to M3.
    const Report lines = chargeLines(
        office.station(), {"D", "D9", {Date(2025, 1, 1), Date(2025, 12, 31)}, "A", "Z", "正會員"}, LineState::Open);
    const RowList& printed = lines.printed();
    ASSERT_EQ(printed.count(), many);
    // Each row is asked for in turn so that every chunk gets read. The report is still alive when
    // the heap is measured, so rows it held on to would count.
    for (int index = 0; index < printed.count(); ++index)
        printed.at(index);
    // A few chunks of lines; the whole list would take some 30 MB.
    EXPECT_LT(heapInUse() - before, 6.0 * 1024 * 1024);
    EXPECT_EQ(printed.at(many - 1).text("ctmname"), "客戶" + QString::number(many));
    EXPECT_EQ(printed.at(many - 1).text("itemname"), "月費");
}

/// The totals of every member of a large office hold a member's row no longer than its chunk is printed, each the
/// sum of the member's lines in the period alone, summed as the lines are listed; a server is asked once for the lines
/// and once for each chunk's rows, however many lines a member has.
TEST_F(FeeReports, TheTotalsOfManyMembersAreWorkedOutAChunkAtATime) {
    if (!heapIsCounted)
        GTEST_SKIP() << "the heap in use is counted through the GNU C library";
    const int many = onServer() ? 2'000 : 20'000;
    addCustomers(office.store(), many, "正會員");
    // Each member gets five lines. The four of 2025 come to 100 + 20 + 30 + 250 = 400 with 4 × 40
    // = 160 paid, and the one of 2026 lies outside the period asked for.
    for (const auto& [due, amount] : {std::pair(Date(2025, 3, 1), 100),
                                      {Date(2025, 5, 1), 20},
                                      {Date(2025, 7, 1), 30},
                                      {Date(2025, 9, 1), 250},
                                      {Date(2026, 3, 1), 7}})
        office.store().execute("INSERT INTO chargei (tradeno, ctmno, itemno, exdate, amount, payamo) SELECT 'C' || "
                               "ctmno, ctmno, 'A01', ?, ?, 40 FROM ctm WHERE ctmno LIKE 'D%'",
                               {due, amount});
    // Gives the server's planner statistics of the new rows. It runs before the round trips are
    // first read, so it isn't counted among the report's.
    if (onServer())
        office.store().execute("ANALYZE");
    // The count belongs to no single connection, so nothing else may ask the server anything
    // between this reading and the one after the rows are walked.
    const qulonglong trips = pg::Link::roundTrips();
    const double before = heapInUse();
    const Report totals =
        chargeTotals(office.station(), {"D", "D9", {Date(2025, 1, 1), Date(2025, 12, 31)}, "A", "Z", "正會員"});
    const RowList& printed = totals.printed();
    ASSERT_EQ(printed.count(), many);
    for (int index = 0; index < printed.count(); ++index)
        printed.at(index);
    // A few chunks of members; the whole list would take some 30 MB.
    EXPECT_LT(heapInUse() - before, 6.0 * 1024 * 1024);
    if (onServer()) {
        // The lines, in one answer, then each chunk.
        const qulonglong chunks = (many + ChunkedRows::chunkRows - 1) / ChunkedRows::chunkRows;
        EXPECT_EQ(pg::Link::roundTrips() - trips, 1 + chunks);
    }
    const Row& last = printed.at(many - 1);
    EXPECT_EQ(last.text("ctmno"), "D" + QString::number(100'000 + many));
    EXPECT_EQ(last.text("ctmname"), "客戶" + QString::number(many));
    EXPECT_EQ(last.text("amount"), "400");
    EXPECT_EQ(last.text("payamo"), "160");
    // The earliest due date of the four lines in the period.
    EXPECT_EQ(last.date("exdate"), Date(2025, 3, 1));
}

TEST_F(FeeReports, NoticesTakeOpenLinesAndListsTheirState) {
    charge("M1", Date(2025, 1, 10), 1000, 400);
    charge("M1", Date(2025, 2, 10), 1000, 600, 1); // closed short
    charge("M2", Date(2025, 1, 10), 500);
    const ChargeChoice all{"M1", "M9", {Date(2025, 1, 1), Date(2025, 12, 31)}, "A", "Z"};
    const Report notice = chargeNotices(office.station(), all, NoticeKind::Mail);
    EXPECT_EQ(notice.layout, "rppaidadvl");
    EXPECT_THAT(column(notice, "exdate"), ElementsAre("2025-01-10", "2025-01-10"));
    EXPECT_THAT(column(notice, "payamo"), ElementsAre("400", "0"));
    // The text typed for the reminder is printed without the spaces around it.
    EXPECT_EQ(chargeNotices(office.station(), all, NoticeKind::Reminder, " 請繳 ").variables.at("cAdvdata"), "請繳");

    EXPECT_THAT(column(chargeLines(office.station(), all, LineState::Closed), "exdate"), ElementsAre("2025-02-10"));
    ChargeChoice kind = all;
    // The start of M1's kind but no member's whole kind, so no line is left to list.
    kind.memberKind = "正會";
    EXPECT_THROW(chargeLines(office.station(), kind, LineState::All), Refusal) << "kinds compare whole";

    // Totals take closed lines along with open ones: M1 has 1000 + 1000 charged and 400 + 600
    // paid.
    const Report totals = chargeTotals(office.station(), all);
    EXPECT_THAT(column(totals, "ctmno"), ElementsAre("M1", "M2"));
    EXPECT_THAT(column(totals, "amount"), ElementsAre("2000", "500"));
    EXPECT_THAT(column(totals, "payamo"), ElementsAre("1000", "0"));
}

TEST_F(FeeReports, CollectionMonthsCrossTheYearAndRefuseABadMonth) {
    const auto january = collectionMonths("202501", DateFormat::YearMonthDay);
    ASSERT_TRUE(january);
    EXPECT_EQ(january->previousText, "202412");
    EXPECT_EQ(january->nextText, "202502");
    EXPECT_EQ(january->previous.first, Date(2024, 12, 1));
    EXPECT_EQ(january->next.last, Date(2025, 2, 28));
    // Here the year has four digits, 0114, and the month two: 114 + 1911 = 2025, and February of
    // that year ends on the 28th.
    EXPECT_EQ(monthPeriod("011402", DateFormat::Roc)->last, Date(2025, 2, 28));
    // Too short a text gives an empty result, while a full one with a month 13 is refused
    // outright. A caller has to handle both.
    EXPECT_FALSE(collectionMonths("01142", DateFormat::Roc));
    EXPECT_THROW(collectionMonths("011413", DateFormat::Roc), Refusal);
}

TEST_F(FeeReports, AMonthsCollectionsAreSortedByWhenTheyFellDue) {
    charge("M1", Date(2025, 1, 15), 1000, 700);
    charge("M1", Date(2025, 3, 15), 200, 200);
    charge("M2", Date(2025, 1, 20), 300, 100);
    pay("P1", "M1", Date(2024, 12, 20), Date(2025, 1, 15), 500); // ahead
    pay("P2", "M1", Date(2025, 1, 5), Date(2025, 1, 15), 200);   // this month's due
    pay("P3", "M1", Date(2025, 1, 6), Date(2025, 2, 15), 50);    // next month's
    pay("P4", "M2", Date(2025, 1, 7), Date(2024, 11, 15), 100);  // earlier dues
    pay("P5", "M1", Date(2025, 1, 8), Date(2024, 3, 15), 1500);
    pay("P6", "M3", Date(2025, 1, 8), Date(2025, 1, 15), 999); // two generations down
    // The month is January 2025. With subordinates counted in, a member's row also takes what its
    // direct subordinates paid, and those get no row of their own.
    CollectionChoice choice{*collectionMonths("011401", DateFormat::Roc), "", "M9", "", "Z"};
    Report report = monthlyCollections(office.station(), choice);
    ASSERT_THAT(column(report, "ctmno"), ElementsAre("M1"));
    const Row& row = report.rows.at(0);
    // What M1 and M2 paid in January: 200 + 50 + 100 + 1500. P1 was paid in December and P6
    // belongs to M3, so neither is in it.
    EXPECT_EQ(row.number("totamount"), 1850);
    EXPECT_EQ(row.number("nowamount"), 200);
    // What is still owed on January's dues, M1's 1000 - 700 and M2's 300 - 100.
    EXPECT_EQ(row.number("nowunpay"), 500);
    // P1, paid in December for a January due, is told apart from the month's own takings.
    EXPECT_EQ(row.number("prepay"), 500);
    EXPECT_EQ(row.number("nextpay"), 50);
    // P4 and P5, 100 + 1500. The memo below splits the sum by due month and names the month
    // without its year.
    EXPECT_EQ(row.number("beforepay"), 1600);
    EXPECT_EQ(row.text("beforememo"), "100(11月),1500(3月)");
    EXPECT_EQ(row.text("costimemo"), "月費(2)");

    // Each member now stands alone: M1 loses M2's 100 and keeps 1750, and M3's 999 appears for the
    // first time.
    choice.withSubordinates = false;
    report = monthlyCollections(office.station(), choice);
    EXPECT_THAT(column(report, "ctmno"), ElementsAre("M1", "M2", "M3"));
    EXPECT_THAT(column(report, "totamount"), ElementsAre("1750", "100", "999"));
}

TEST_F(FeeReports, PeriodReceiptsKeepTheListedMembersAndItemsByWholeCodes) {
    for (const auto& [member, item] : {std::pair{"M1", "A01"}, {"M12", "A01"}, {"M2", "A012"}, {"M2", "A02"}})
        office.add(
            "paychai",
            {{"cashino", "P1"}, {"ctmno", member}, {"itemno", item}, {"tpay", 10}, {"datadate", Date(2025, 6, 1)}});
    // M1 lies in the range but not in the list. Its code is the start of M12, so a search for part
    // of a code would let its payment in.
    ReceiptsChoice choice{"M1", "M9", {Date(2025, 6, 1), Date(2025, 6, 1)}, "A", "Z", "M12,M2", "", true};
    EXPECT_THAT(column(periodReceipts(office.station(), choice), "ctmno"), ElementsAre("M12", "M2", "M2"))
        << "a list without its last comma";
    // A01 is the start of A012, whose line must drop out. The members' list still holds, which
    // leaves one line of M12 and one of M2.
    choice.items = "A01,A02,";
    EXPECT_THAT(column(periodReceipts(office.station(), choice), "itemno"), ElementsAre("A01", "A02"));
    // The end of both "M12," and "M2,", which a plain search of the text would find. As a whole
    // code it matches no member.
    choice.members = "2,";
    EXPECT_THROW(periodReceipts(office.station(), choice), Refusal);
}

TEST_F(FeeReports, TheCodesToTickAreThoseOfTheRangeEachUnticked) {
    // The spaces around a bound don't count, and both bounds belong to the range.
    const Cursor members = membersToTick(office.store(), " M2 ", "M3");
    QStringList codes;
    for (const Row& member : members)
        codes << member.text("ctmno") + ':' + member["selmark"].text();
    EXPECT_THAT(codes, ElementsAre("M2:0", "M3:0"));
    office.add("costi", {{"itemno", "B01"}, {"itemname", "年費"}});
    // B01 lies past A99, so A01 alone is left.
    EXPECT_EQ(itemsToTick(office.store(), "A", "A99").count(), 1);
}

TEST_F(FeeReports, ReceiptsTakeItemBoundsOverTheirOwnLength) {
    for (const char* item : {"A050", "A06", "B01"})
        office.add("paychai", {{"cashino", "P1"}, {"ctmno", "M1"}, {"itemno", item}, {"tpay", 10}});
    office.add("paychai", {{"cashino", "P2"}, {"ctmno", "M12"}, {"itemno", "A01"}, {"tpay", 10}});
    // The upper bound has three characters, so three of each code are compared: A050 counts as A05
    // and stays, A06 goes. The rows come by receipt, P1 before P2.
    EXPECT_THAT(column(feeReceipts(office.station(), "P1", "P2", "", "A05", ""), "itemno"), ElementsAre("A050", "A01"));
    // Empty item bounds set no limit, so the three items of M1 are listed, while M12 on receipt P2
    // is kept out.
    EXPECT_THAT(column(feeReceipts(office.station(), "P1", "P2", "", "", "M1"), "itemno"),
                ElementsAre("A050", "A06", "B01"))
        << "a member's code is whole";
    // An empty bound for the receipt number doesn't open the range as an empty item bound does.
    EXPECT_THROW(feeReceipts(office.station(), "P1", "", "", "", ""), Refusal);
}

TEST_F(FeeReports, RentalListsTellOutFromBackByQuantities) {
    const auto line = [&](const QString& goods, int lent, int back) {
        office.add("britem", {{"tradeno", "B1"},
                              {"tradedate", Date(2025, 6, 1)},
                              {"ctmno", "M1"},
                              {"goodno", goods},
                              {"tradeqty", lent},
                              {"retqty", back}});
    };
    line("G1", 3, 1);
    line("G2", 2, 2);
    line("G3", 2, 3);
    RentalChoice choice{"", "Z", "", "Z", {Date(2025, 6, 1), Date(2025, 6, 1)}};
    // With no state chosen the list shows goods still out, those with more lent than returned: 3
    // against 1 for G1.
    EXPECT_THAT(column(rentalList(office.station(), choice), "goodno"), ElementsAre("G1"));
    choice.state = ReturnState::Back;
    // Goods count as back when the quantity returned reaches the one lent or passes it, as G3 does
    // with 3 against 2.
    EXPECT_THAT(column(rentalList(office.station(), choice), "goodno"), ElementsAre("G2", "G3"));
    // The period now begins after it ends, so no day is left in it.
    choice.lent.first = Date(2025, 6, 2);
    EXPECT_THROW(rentalList(office.station(), choice), Refusal);

    const Report slip = rentalSlip(office.station(), "B1", false);
    // The three lines are filled up to ten rows, and the row right after the last line says that
    // the rest is blank.
    EXPECT_EQ(slip.rows.count(), 10);
    EXPECT_EQ(slip.rows.at(3).text("goodno"), "***以下空白***");
    EXPECT_EQ(slip.variables.at("nTotalpage").integer(), 1);
    EXPECT_THROW(rentalSlip(office.station(), "B9", false), Refusal);
}

} // namespace
} // namespace nv::test
