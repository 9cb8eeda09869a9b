/*
 * Drives the mpack form, its history list and the mpacksfmt search through a Clerk, and checks
 * both what the screen shows and what reaches the mpack table. Each test starts with a fresh
 * Office that holds two parties. Ceremonies that a test needs beforehand go straight into the
 * store, so they must be added before the form or the search that is to find them opens.
 */
#include "support/clerk.h"

#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

class CeremonyForm : public testing::Test {
protected:
    CeremonyForm() {
        office.add("ctm", {{"ctmno", "M00001"}, {"ctmname", "王小明"}, {"affined", "理事"}});
        office.add("ctm", {{"ctmno", "M00002"}, {"ctmname", "李大同"}});
    }

    void storeCeremony(const QString& number, const QString& party, int kind, Date held) {
        office.add("mpack", {{"tradeno", number}, {"ctmno", party}, {"mpacktype", kind}, {"obsdate", held}});
    }

    Office office;
    // Takes the office, so it must be declared after it: members are built in this order and torn
    // down in reverse.
    Clerk clerk{office};
};

TEST_F(CeremonyForm, TheTotalIsTheSumOfTheFourGiftsAsTyped) {
    auto form = clerk.open("mpack").press("newbtn");
    EXPECT_EQ(form.text("tradeno"), "G00001");
    form.type("ctmno", "M00001").key(Qt::Key_Tab);
    EXPECT_EQ(form.text("party_affined"), "理事");
    form.type("amount1", "1200").type("amount3", "600.5").key(Qt::Key_Tab);
    EXPECT_EQ(form.text("amount3"), "600.50");
    EXPECT_EQ(form.text("tamount"), "1800.50") << "with the decimals of its field, as a list column shows it";
    // These figures replace the earlier ones: 3600 + 1200 + 0.5 gives 4800.5, and F3 saves the
    // record.
    form.type("amount1", "3600").type("amount3", "1200").type("amount4", "0.5").key(Qt::Key_F3);

    EXPECT_THAT(office.column("mpack", "tradeno"), ElementsAre("G00001"));
    EXPECT_THAT(office.column("mpack", "amount4"), ElementsAre("0.5")) << "no mask rounds it to the amount decimals";
    EXPECT_THAT(office.column("mpack", "tamount"), ElementsAre("4800.5"));
    EXPECT_THAT(office.column("mpack", "mpacktype"), ElementsAre("1"));
    EXPECT_THAT(office.column("mpack", "datadate"), ElementsAre("2025-06-16"));
}

TEST_F(CeremonyForm, HistoryListsEveryCeremonyOfTheParty) {
    storeCeremony("G00001", "M00001", 1, Date(2024, 3, 1));
    storeCeremony("G00002", "M00002", 2, Date(2024, 4, 1));
    storeCeremony("G00003", "M00001", 9, Date(2025, 5, 1));
    auto form = clerk.open("mpack", {.arguments = {"G00001"}}).press("historybtn");

    auto history = clerk.window("lookmpack");
    EXPECT_THAT(history.column("tradeno"), ElementsAre("G00001", "G00003"));
    EXPECT_THAT(history.column("禮儀類別"), ElementsAre("紅禮", "其他"));
    // Rows count from 0, so this picks G00003 and moves the form that is already open from G00001
    // to it.
    history.doubleClickCell(1, "tradeno");
    EXPECT_EQ(form.text("tradeno"), "G00003");
}

TEST_F(CeremonyForm, SearchTakesThePeriodHeldThePartyAndAnExactKind) {
    storeCeremony("G00001", "M00001", 1, Date(2025, 3, 1));
    storeCeremony("G00002", "M00002", 3, Date(2025, 4, 1));
    storeCeremony("G00003", "M00001", 9, Date(2025, 5, 1));
    storeCeremony("G00004", "M00001", 1, Date(2024, 5, 1));
    const auto hits = [&](const QString& party, const QString& kind) {
        auto dialog = clerk.open("mpacksfmt").type("ctmno", party).choose("kind", kind).press("okbtn");
        auto list = clerk.window("lookmpack");
        // Read before Escape closes the list, so that the next search finds its own window.
        const QStringList found = list.column("tradeno");
        list.key(Qt::Key_Escape);
        return found;
    };
    // No dates are typed, yet G00004 of 2024 stays out: the period comes from what the dialog
    // starts with.
    EXPECT_THAT(hits("", "全部"), ElementsAre("G00001", "G00002", "G00003"));
    // This choice takes kind 3 alone. G00003 has kind 9 and stays out, though the history list
    // shows kind 9 under the same word.
    EXPECT_THAT(hits("", "其他"), ElementsAre("G00002"));
    EXPECT_THAT(hits("M00001", "全部"), ElementsAre("G00001", "G00003"));
}

} // namespace
} // namespace nv::test
