/*
 * Checks how charge plans become charge slips. chargesPlanned() lists the plan lines that match a
 * PlanChoice, a test ticks them through clsmark, and generateCharges() turns the ticked lines into
 * one charge row for each member with its chargei lines beneath. The plan tests start from the
 * same members and plans in an Office of their own, whose working date is 16 June 2025. The last
 * test needs no plans and compares typed years and months with shown ones under several date
 * formats.
 */
#include "cash/rules/charges.h"

#include "cash/rules/calendar.h"
#include "core/station.h"
#include "support/office.h"

#include "support/refused_writes.h"
#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

class Charges : public testing::Test {
protected:
    Charges() {
        office.add("ctm", {{"ctmno", "M1"}, {"ctmname", "甲"}, {"ckindno", "正會員"}});
        office.add("ctm", {{"ctmno", "M2"}, {"ctmname", "乙"}, {"ckindno", "正會員二"}});
        // M2's plan is stored before M1's, so a list that starts with M1 shows an order by member
        // and not by entry.
        plan("M2", 1, "A01", 1200, "一年一次", 3, 15);
        plan("M1", 1, "A01", 1200, "一年一次", 3, 15);
        plan("M1", 2, "A02", 300, "一年一次", 0, 0);
        // Being of another plan type, this line stays out of what yearly() asks for, which leaves
        // three of the four plans.
        plan("M1", 3, "A01", 100, "一月一次", 1, 1);
    }

    void plan(const QString& member, int line, const QString& item, int amount, const QString& type, int month,
              int day) {
        office.add("mebplani", {{"ctmno", member},
                                {"line_no", line},
                                {"itemno", item},
                                {"amount", amount},
                                {"plantype", type},
                                {"planmonth", month},
                                {"planday", day},
                                {"rem1", "年費"}});
    }

    PlanChoice yearly() const { return {"M1", "M9", "", "一年一次", "A", "Z"}; }

    Office office;
};

TEST_F(Charges, PlanLinesFallDueOnTheirMonthAndDayOfThisYear) {
    Cursor lines = chargesPlanned(office.station(), yearly());
    EXPECT_EQ(lines.count(), 3);
    EXPECT_EQ(lines.at(0).text("ctmno"), "M1");
    // No year was chosen, so the due date takes the year of the working date.
    EXPECT_EQ(lines.at(0).date("exdate"), Date(2025, 3, 15));
    EXPECT_TRUE(lines.at(1).date("exdate").isEmpty()) << "a plan without a month has no due date";
    EXPECT_EQ(lines.at(2).text("ctmno"), "M2");

    PlanChoice kind = yearly();
    // M2's kind begins with the same characters, so a comparison by prefix would count three lines
    // here.
    kind.memberKind = "正會員";
    EXPECT_EQ(chargesPlanned(office.station(), kind).count(), 2) << "kinds compare whole";

    PlanChoice march = yearly();
    march.month = 3;
    // The year is typed as the Republic of China counts: 115 + 1911 = 2026. Choosing March also
    // drops M1's A02 plan, whose month is 0, so two lines remain.
    march.year = 115;
    lines = chargesPlanned(office.station(), march);
    EXPECT_EQ(lines.count(), 2);
    EXPECT_EQ(lines.at(0).date("exdate"), Date(2026, 3, 15));

    PlanChoice none = yearly();
    none.planType = "";
    EXPECT_THROW(chargesPlanned(office.station(), none), Refusal);
    none.planType = "半年一次";
    EXPECT_THROW(chargesPlanned(office.station(), none), Refusal);
}

TEST_F(Charges, ABatchGivesEachMemberOneSlipOfItsTickedLines) {
    Cursor lines = chargesPlanned(office.station(), yearly());
    EXPECT_THROW(generateCharges(office.station(), lines), Refusal) << "nothing ticked";
    EXPECT_EQ(lines.count(), 3) << "the list stays, to be ticked";

    lines = chargesPlanned(office.station(), yearly());
    lines.setAll("clsmark", 1);
    // Ticked like the rest, it must add neither a slip nor its 50 to a total: M1 still owes 1200 +
    // 300 = 1500.
    lines.append().set("amount", 50).set("clsmark", 1); // a row without a member
    EXPECT_EQ(generateCharges(office.station(), lines), 2);

    EXPECT_THAT(office.column("charge", "tradeno"), ElementsAre("C00001", "C00002"));
    EXPECT_THAT(office.column("charge", "ctmno"), ElementsAre("M1", "M2"));
    EXPECT_THAT(office.column("charge", "tamount"), ElementsAre("1500", "1200"));
    EXPECT_THAT(office.column("chargei", "tradeno"), ElementsAre("C00001", "C00001", "C00002"));
    EXPECT_THAT(office.column("chargei", "line_no"), ElementsAre("1", "2", "1"));
    EXPECT_THAT(office.column("chargei", "clsmark"), ElementsAre("0", "0", "0"));
    EXPECT_THAT(office.column("chargei", "datadate"), ElementsAre("2025-06-16", "2025-06-16", "2025-06-16"));

    office.settings().set(setting::chargeSerial, "1");
    // Fetched and ticked again, so that missing ticks can't be what the batch is refused for.
    lines = chargesPlanned(office.station(), yearly());
    lines.setAll("clsmark", 1);
    EXPECT_THROW(generateCharges(office.station(), lines), Refusal) << "numbers typed by hand";
}

TEST_F(Charges, AFailedBatchStoresNoSlipAndKeepsTheLinesUnticked) {
    Cursor lines = chargesPlanned(office.station(), yearly());
    lines.setAll("clsmark", 1);
    // M1's slip comes before M2's in a batch, so refusing M2's shows that the slip already made
    // for M1 is undone too.
    refuseInserts(office.store(), "charge", "new.ctmno = 'M2'");
    EXPECT_THROW(generateCharges(office.station(), lines), StoreError);
    EXPECT_TRUE(office.column("charge", "tradeno").isEmpty());
    EXPECT_TRUE(office.column("chargei", "tradeno").isEmpty());
    EXPECT_EQ(lines.count(), 3);
    // The ticks are gone, so a second try has to tick the lines again first.
    EXPECT_EQ(lines.sum("clsmark"), 0);
}

TEST_F(Charges, ACopiedLineStartsOpen) {
    Row line = office.store().newRow("chargei");
    line.set("payamo", 300).set("clsmark", 1).set("actdate", Date(2025, 1, 2)).set("clsnote", "已繳");
    openCopiedLine(line);
    EXPECT_EQ(line.number("payamo"), 0);
    EXPECT_EQ(line.integer("clsmark"), 0);
    EXPECT_TRUE(line.date("actdate").isEmpty());
    EXPECT_TRUE(line.text("clsnote").isEmpty());
}

// Every date format that shows years as the Republic of China counts does, also counts a typed year so: the year
// box, the batch's due dates and the monthly reports agree with the dates on the screen.
TEST(TypedYears, CountAsTheDatesOnTheScreenShowThem) {
    for (const char* format : {"0", "1", "2", "3", "5", " "}) {
        Office office;
        office.settings().set(setting::dateFormat, format);
        const DateFormat shown = office.station().dateFormat();
        const Date today = office.station().today();
        // The number that the year has in this format, such as 114 for 2025 in the Republic of
        // China's count. Read back under the same format, it must give the year that holds today.
        const int typed = today.yearIn(shown);
        EXPECT_TRUE(typedYear(typed, shown).contains(today)) << format;
        EXPECT_EQ(typedMonth(monthText(today, shown), shown), Date(2025, 6, 1)) << format;
        PlanChoice choice;
        EXPECT_EQ(planDueDate(choice, 3, 15, today, shown), Date(2025, 3, 15)) << format;
    }
}

} // namespace
} // namespace nv::test
