/*
 * Checks how new customers get their codes when serial numbering is on. The form shows a proposed
 * code at once, but the final one is settled at the save, from the counter in seqno and the codes
 * already in ctm, whichever is further. The tests set both to chosen values, save through the form
 * and compare the code with the table and the counter.
 */
#include "support/clerk.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

void numberCustomers(Office& office, const QString& prefix) {
    office.settings().set(setting::customerSerial, "1");
    office.settings().set(setting::customerPrefix, prefix);
}

TEST(CustomerNumbers, TwoStationsNeverGetOneNumberEvenWithTheCounterBehindTheTable) {
    Office first;
    // The second office is made from the first and works on the same data. Its settings are still
    // given separately below, one call for each station.
    Office second(first);
    numberCustomers(first, "A");
    numberCustomers(second, "A");
    first.add("seqno", {{"ctmseqno", "A00005"}});
    for (const char* code : {"A00001", "A00009"})
        first.add("ctm", {{"ctmno", code}});
    Clerk one(first);
    Clerk two(second);
    auto formOne = one.open("ctm").press("newbtn").type("ctmname", "甲");
    auto formTwo = two.open("ctm").press("newbtn").type("ctmname", "乙");
    // Both forms propose the counter plus one, 5 + 1, and neither has reserved it.
    EXPECT_EQ(formOne.text("ctmno"), "A00006");
    EXPECT_EQ(formTwo.text("ctmno"), "A00006");

    formOne.key(Qt::Key_F3);
    formTwo.key(Qt::Key_F3);
    // At the save the stored A00009 is ahead of the counter, so the first gets 10. The second then
    // finds 10 in use and gets 11, and the counter follows.
    EXPECT_EQ(formOne.text("ctmno"), "A00010");
    EXPECT_EQ(formTwo.text("ctmno"), "A00011");
    EXPECT_THAT(first.column("ctm", "ctmno"), UnorderedElementsAre("A00001", "A00009", "A00010", "A00011"));
    EXPECT_THAT(first.column("seqno", "ctmseqno"), ElementsAre("A00011"));
}

// In the second case 50 has another prefix, A000123 is seven characters long, A0001X does not end
// in a digit and A12 is too short. None counts, so the counter's 2 leads to 3.
TEST(CustomerNumbers, OnlySixCharacterSerialsOfThePrefixCountAndABlankPrefixIsOne) {
    const struct {
        const char *prefix, *counter;
        std::vector<const char*> stored;
        const char* saved;
    } cases[] = {
        {"A", "A00020", {"A00012"}, "A00021"},
        {"A", "A00002", {"B00050", "A000123", "A0001X", "A12"}, "A00003"},
        {" ", " 00003", {" 00007", "A00050"}, " 00008"},
    };
    for (const auto& [prefix, counter, stored, saved] : cases) {
        SCOPED_TRACE(counter);
        Office office;
        numberCustomers(office, prefix);
        office.add("seqno", {{"ctmseqno", counter}});
        for (const char* code : stored)
            office.add("ctm", {{"ctmno", code}});
        Clerk clerk(office);
        auto form = clerk.open("ctm").press("newbtn").type("ctmname", "新").key(Qt::Key_F3);
        EXPECT_EQ(form.text("ctmno"), saved);
        EXPECT_THAT(office.column("seqno", "ctmseqno"), ElementsAre(saved));
    }
}

TEST(CustomerNumbers, NoNumberIsTakenPastTheLastOne) {
    Office office;
    numberCustomers(office, "A");
    office.add("seqno", {{"ctmseqno", "A00001"}});
    // The table is at the end of the five digits while the counter is still at 1. The save is
    // refused, and the form stays open to input.
    office.add("ctm", {{"ctmno", "A99999"}});
    Clerk clerk(office);
    auto form = clerk.open("ctm").press("newbtn").type("ctmname", "滿").key(Qt::Key_F3);
    EXPECT_THAT(office.messages(), ElementsAre(Says("上限")));
    EXPECT_THAT(office.column("ctm", "ctmno"), ElementsAre("A99999"));
    EXPECT_TRUE(form.isUsable("ctmname"));
}

} // namespace
} // namespace nv::test
