/*
 * Checks how memberDocuments picks rental slips by period and member and joins the member's name
 * to them. One choice is narrowed step by step, and the same query runs again after each change.
 */
#include "cash/rules/member_documents.h"
#include "support/office.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

TEST(MemberDocuments, APeriodAndAMemberChooseAndAnUnknownMemberIsLeftOutWhereAsked) {
    Office office;
    office.add("ctm", {{"ctmno", "M1"}, {"ctmname", "甲"}});
    office.add("ctm", {{"ctmno", "M2"}, {"ctmname", "乙"}});
    // The slips are stored out of order, so the sorted result must come from the order field. B1
    // falls on the first day of the period, which counts as inside; B4 falls after its end.
    office.add("borrow", {{"tradeno", "B3"}, {"ctmno", "M1"}, {"tradedate", Date(2025, 6, 3)}});
    office.add("borrow", {{"tradeno", "B1"}, {"ctmno", "M2"}, {"tradedate", Date(2025, 6, 1)}});
    office.add("borrow", {{"tradeno", "B2"}, {"ctmno", "X9"}, {"tradedate", Date(2025, 6, 2)}});
    office.add("borrow", {{"tradeno", "B4"}, {"ctmno", "M1"}, {"tradedate", Date(2025, 7, 1)}});
    DocumentChoice choice{.table = "borrow",
                          .dateField = "tradedate",
                          .from = Date(2025, 6, 1),
                          .until = Date(2025, 6, 30),
                          .order = "borrow.tradeno"};
    // Captures choice by reference, so each call sees the changes made since the last one. A slip
    // of an unknown member shows its number alone, as B2 does.
    const auto found = [&] {
        QStringList documents;
        for (const Row& row : memberDocuments(office.store(), choice))
            documents << row.text("tradeno") + row.text("ctmname");
        return documents;
    };
    EXPECT_THAT(found(), ElementsAre("B1乙", "B2", "B3甲"));
    choice.onlyKnownMembers = true;
    EXPECT_THAT(found(), ElementsAre("B1乙", "B3甲"));
    // The trailing blank is ignored in the comparison. B4 is also M1's but stays out by its date.
    choice.member = "M1 ";
    EXPECT_THAT(found(), ElementsAre("B3甲"));
}

} // namespace
} // namespace nv::test
