/*
 * Drives the voucher form through a simulated clerk, looking at its totals and its search. Typing
 * and key presses go to the open window, and the results are read both from the form and from the
 * stored tables. The search test goes through the windows cashsfmt and lookcash, whose choice
 * decides which voucher the form shows.
 */
#include "support/clerk.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

class VoucherForm : public testing::Test {
protected:
    VoucherForm() {
        office.add("costi", {{"itemno", "4101"}, {"itemname", "會費收入"}});
        office.add("costi", {{"itemno", "6101"}, {"itemname", "租金支出"}});
        office.add("ctm", {{"ctmno", "M00001"}, {"ctmname", "王小明"}});
    }

    // Numbers the lines from 1 and gives each the number and date of the voucher. Each line is
    // copied by the loop, so the caller's fields stay as they were. Without lines just the head is
    // stored.
    void storeVoucher(const QString& number, Date date, const std::vector<Fields>& lines) {
        office.add("cash", {{"tradeno", number}, {"datadate", date}});
        int lineNumber = 0;
        for (Fields line : lines) {
            line.insert(line.end(), {{"tradeno", number}, {"datadate", date}, {"line_no", ++lineNumber}});
            office.add("cashi", line);
        }
    }

    Office office;
    // Must stay below the office, which it is built on and which therefore has to be constructed
    // first.
    Clerk clerk{office};
};

TEST_F(VoucherForm, TotalsAreThoseOfTheLinesThatAreStored) {
    auto form = clerk.open("cash").press("newbtn");
    form.typeCell(0, "itemno", "4101").typeCell(0, "tpricea", "1500");
    form.typeCell(1, "itemno", "6101").typeCell(1, "tpriceb", "400");
    // This line has an amount but no item. The form counts it, 1500 + 99 = 1,599, but it is not
    // stored, so the saved total falls back to 1500.
    form.typeCell(2, "tpricea", "99").key(Qt::Key_Return);
    EXPECT_THAT(form.column("科目名稱"), ElementsAre("會費收入", "租金支出", ""));
    EXPECT_EQ(form.text("tpricea"), "1,599");

    // Year 114 of the Taiwanese calendar is 114 + 1911 = 2025. The date typed on the head is also
    // stored on both lines.
    form.type("datadate", "114.6.1").key(Qt::Key_F3);

    EXPECT_THAT(office.column("cash", "tpricea"), ElementsAre("1500"));
    EXPECT_THAT(office.column("cash", "tpriceb"), ElementsAre("400"));
    EXPECT_THAT(office.column("cashi", "datadate"), ElementsAre("2025-06-01", "2025-06-01"));
}

TEST_F(VoucherForm, SearchGoesByNumberOrListsEveryLineOfThePeriod) {
    storeVoucher("V1", Date(2025, 6, 15), {{{"rem", "昨日"}}});
    storeVoucher("V2", Date(2025, 6, 16), {{{"rem", "甲"}}, {{"rem", "乙"}}});
    storeVoucher("V3", Date(2025, 6, 16), {});
    auto form = clerk.open("cash").press("seabtn");

    // With nothing typed, the search covers June 16 and leaves out V1 of the day before. V2 is
    // listed once for each of its two lines, and V3 once although it has none.
    clerk.window("cashsfmt").press("okbtn");
    EXPECT_THAT(clerk.window("lookcash").column("tradeno"), ElementsAre("V2", "V2", "V3"));
    clerk.window("lookcash").doubleClickCell(2, "datadate");
    EXPECT_EQ(form.text("tradeno"), "V3");

    form.press("seabtn");
    clerk.window("cashsfmt").key(Qt::Key_Escape);
    EXPECT_EQ(form.text("tradeno"), "V3");

    form.press("seabtn");
    // A number leads straight to its voucher, without the list in between.
    clerk.window("cashsfmt").type("tradeno", "V2").press("okbtn");
    EXPECT_THAT(form.column("rem"), ElementsAre("甲", "乙"));
}

} // namespace
} // namespace nv::test
