/*
 * Checks how payments are spread over the open lines of one key and taken back again, by running
 * resettle through a chain of steps on a single ledger table. Each step names what was stored
 * before and what is wanted now, and the paid amounts and closing marks are compared after its
 * commit.
 */
#include "cash/rules/settlement.h"

#include "support/office.h"

namespace nv::test {
namespace {

// The last two values are the marks written to clsmark: 1 for a closed line and 0 for an open one.
const Ledger charges{"chargei", {"tradeno"}, "amount", "payamo", "clsmark", 1, 0};

Settling paying(int amount, bool closes = false) {
    return {{"C1"}, amount, closes};
}

TEST(Settlement, LinesUnderOneKeyAreSettledInOrderAndTakenBackInReverse) {
    struct Step {
        const char* what;
        std::vector<Settling> stored;
        std::vector<Settling> wanted;
        QStringList payamo;
        QStringList clsmark;
    };
    // The steps build on each other, so their order cannot be changed. For example, 400 paid and
    // then 700 more make 1100: the first line takes 1000 and closes, and the second gets 100.
    // Taking 700 back from 1000 and 500 empties the second line and leaves 800 on the first.
    const Step steps[] = {
        {"part of the first", {}, {paying(400)}, {"400", "0"}, {"0", "0"}},
        {"over into the second", {}, {paying(700)}, {"1000", "100"}, {"1", "0"}},
        {"too much stays open on the last", {}, {paying(450)}, {"1000", "550"}, {"1", "0"}},
        {"lowered to the balance", {paying(450)}, {paying(400)}, {"1000", "500"}, {"1", "1"}},
        {"taken back from the end", {paying(700)}, {}, {"800", "0"}, {"0", "0"}},
        {"closed short", {paying(400), paying(400)}, {paying(300, true)}, {"300", "0"}, {"1", "0"}},
        {"a closed line is passed over", {}, {paying(500)}, {"300", "500"}, {"1", "1"}},
        {"the line closed short opens again", {paying(300, true)}, {}, {"0", "500"}, {"0", "1"}},
        {"a refund", {}, {paying(-100)}, {"0", "400"}, {"0", "0"}},
        {"no such key", {}, {{{"C9"}, 100}}, {"0", "400"}, {"0", "0"}},
    };
    Office office;
    // The line numbered 2 is stored first and is also paid first, so the lines are taken in stored
    // order, not by line_no.
    office.add("chargei", {{"tradeno", "C1"}, {"line_no", 2}, {"amount", 1000}});
    office.add("chargei", {{"tradeno", "C1"}, {"line_no", 1}, {"amount", 500}});
    for (const Step& step : steps) {
        Transaction transaction(office.store());
        resettle(transaction, charges, step.stored, step.wanted);
        transaction.commit();
        EXPECT_EQ(office.column("chargei", "payamo"), step.payamo) << step.what;
        EXPECT_EQ(office.column("chargei", "clsmark"), step.clsmark) << step.what;
    }
}

} // namespace
} // namespace nv::test
