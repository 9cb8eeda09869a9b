/*
 * Runs the rental rules against an office that holds two rentals, checking what returns give back
 * to the rental lines and which vouchers are posted for a rental. The fixture stores B1 and B2
 * with their lines, and save() takes a return through completeReturn and settleReturn before
 * storing it. The settled quantities stay on the britem lines, so the tests compare those columns
 * with the returns that were saved, moved or taken back. The voucher tests post through
 * postRentalVoucher and then look at cash, cashi, borrow and seqno together, since a voucher and
 * its number on the rental must agree. Several tests open a second office on the same data to act
 * as another station.
 */
#include "cash/rules/rentals.h"

#include "core/station.h"
#include "support/office.h"

#include "platform/store/view.h"

#include <gmock/gmock.h>

#include "support/refused_writes.h"
#include <random>

namespace nv::test {
namespace {

using testing::ElementsAre;

// Holds the office and the two ways to save a return. A test that does not set the voucher account
// has to expect a Refusal from postRentalVoucher.
class Rentals : public testing::Test {
protected:
    // The order of adding matters: the columns read back later list B1/G1, B2/G1 and then B1/G2.
    // The prices are chosen for rounding, as 3 x 33.335 = 100.005 lies exactly between two cents.
    // G2 is lent on B1 alone, and G9, which some returns name, on neither rental.
    Rentals() {
        for (const char* rental : {"B1", "B2"}) {
            office.add("borrow", {{"tradeno", rental}, {"tradedate", Date(2025, 6, 1)}, {"ctmno", "M1"}});
            office.add("britem", {{"tradeno", rental},
                                  {"goodno", "G1"},
                                  {"tradeqty", 3},
                                  {"saleprice", "33.335"},
                                  {"ctmno", "M1"},
                                  {"desc2", "椅子"}});
        }
        office.add("britem", {{"tradeno", "B1"}, {"goodno", "G2"}, {"tradeqty", 2}, {"saleprice", 100}});
    }

    /// Stores a return as the return form does.
    void save(const QString& number, const QString& rental, Date day,
              const std::vector<std::pair<QString, int>>& given) {
        save(office.store(), number, rental, day, given);
    }
    // Takes the store as an argument so that a return can be saved from either station, while the
    // overload above uses the fixture's own.
    static void save(Store& store, const QString& number, const QString& rental, Date day,
                     const std::vector<std::pair<QString, int>>& given) {
        Row head = store.newRow("retbor");
        head.set("tradeno", number).set("otradeno", rental).set("pretdate", day);
        Cursor lines(store.catalogue().table("retitem").columns);
        for (const auto& [goods, quantity] : given)
            lines.append().set("goodno", goods).set("returqty", quantity);
        // Runs before the transaction begins, so a return that it refuses, such as one naming the
        // same goods twice, has touched nothing in the store.
        completeReturn(head, lines);
        Transaction transaction(store);
        // Settling must precede the two deletes. It is handed just the new head and lines, so what
        // an earlier saving under this number gave back has to come from the rows still stored;
        // once they are gone, it could no longer be taken off the old rental.
        settleReturn(transaction, head, lines);
        // Deleting first lets the same number be saved again. For a new number both deletes find
        // nothing, and the inserts alone take effect. All of it shares one transaction with the
        // settling, so the quantities and the stored return change together.
        store.execute("delete from retbor where tradeno = ?", {number});
        store.execute("delete from retitem where tradeno = ?", {number});
        store.insert("retbor", head);
        for (Row& line : lines)
            store.insert("retitem", line);
        transaction.commit();
    }

    Office office;
};

TEST_F(Rentals, ReturnsGiveBackToTheRentalStoredWithThem) {
    // B1 gets 1 of its 3 G1 back and stays open with N, and 2 of its 2 G2, which closes that line
    // with Y. G9 is on no line of B1 and is passed over without an error. The line of B2 is not
    // touched, so its mark and date stay empty rather than becoming N.
    save("R1", "B1", Date(2025, 6, 5), {{"G1", 1}, {"G2", 2}, {"G9", 1}});
    EXPECT_THAT(office.column("britem", "retqty"), ElementsAre("1", "0", "2"));
    EXPECT_THAT(office.column("britem", "closemark"), ElementsAre("N", "", "Y"));
    EXPECT_THAT(office.column("britem", "retdate"), ElementsAre("2025-06-05", "", "2025-06-05"));

    // The return is moved to the other rental: what it gave back to the first is taken from the first.
    save("R1", "B2", Date(2025, 6, 6), {{"G1", 3}});
    // B1 loses what R1 gave it, 1 - 1 = 0 and 2 - 2 = 0, and both lines open again. B2 receives 3
    // of 3 and closes.
    EXPECT_THAT(office.column("britem", "retqty"), ElementsAre("0", "3", "0"));
    EXPECT_THAT(office.column("britem", "closemark"), ElementsAre("N", "Y", "N"));
    // Taking a quantity back leaves the date alone: both lines of B1 still show June 5 although
    // nothing is returned on them any more.
    EXPECT_THAT(office.column("britem", "retdate"), ElementsAre("2025-06-05", "2025-06-06", "2025-06-05"));

    // The line already has 3 of 3 back, and 2 more make 5. The surplus is not cut off at the
    // quantity lent, because taking a return back later must subtract the same amount that it
    // added.
    save("R2", "B2", Date(2025, 6, 7), {{"G1", 2}});
    EXPECT_THAT(office.column("britem", "retqty"), ElementsAre("0", "5", "0")) << "an over-return is kept";
    Transaction transaction(office.store());
    // Takes R1's 3 off the 5 and leaves the 2 of R2. As 2 is less than the 3 lent, the line is
    // open again.
    unsettleReturn(transaction, "R1");
    transaction.commit();
    EXPECT_THAT(office.column("britem", "retqty"), ElementsAre("0", "2", "0"));
    EXPECT_THAT(office.column("britem", "closemark"), ElementsAre("N", "N", "N"));
}

// Two stations save, move and delete returns and save the rentals, in a long random order. Each rental line must
// then hold exactly what the stored returns give back to it.
TEST_F(Rentals, ALineTellsWhatItLentAndWhatIsStillOut) {
    // One of the three chairs on B1 comes back, so 3 are lent and 3 - 1 = 2 are still out.
    save("R1", "B1", Date(2025, 6, 5), {{"G1", 1}});
    const LentGoods chair = lentGoods(office.store(), "B1", "G1");
    EXPECT_EQ(chair.lent, 3);
    EXPECT_EQ(chair.out, 2);
    // B2 has no line for G2. Asking for such a pair gives zeros for both quantities instead of an
    // error.
    const LentGoods none = lentGoods(office.store(), "B2", "G2");
    EXPECT_TRUE(none.lent.isZero() && none.out.isZero());
}

// Checks one invariant after 300 mixed steps: retqty of a rental line equals the sum of the stored
// returns for its rental and goods. Nothing is compared between the steps, so an error made early
// has to survive in the sums to be seen at the end.
TEST_F(Rentals, ReturnedQuantitiesAlwaysEqualTheStoredReturns) {
    // Built from the first office, so both stations work on the same stored data through stores of
    // their own.
    Office second(office);
    Office* stations[] = {&office, &second};
    // The seed is fixed and the generator's sequence is laid down by the C++ standard, so a
    // failing run repeats step for step.
    std::mt19937 dice(20250617);
    // Gives a number from 0 to sides - 1. The order of the calls is part of the scenario: one more
    // roll anywhere changes all the steps after it.
    const auto roll = [&](int sides) { return static_cast<int>(dice() % sides); };
    const QStringList rentals{"B1", "B2"};
    const QStringList goods{"G1", "G2", "G9"};
    for (int step = 0; step < 300; ++step) {
        Office& station = *stations[roll(2)];
        Store& store = station.store();
        // With eight numbers, R0 to R7, over 300 steps, most savings meet a number used before,
        // which is what moves returns between rentals. A deletion may also hit a number that is
        // not stored.
        const QString number = "R" + QString::number(roll(8));
        // 0 deletes a return, 1 saves a rental, and both 2 and 3 save a return, so about half of
        // the steps store one.
        const int action = roll(4);
        if (action == 0) {
            Transaction transaction(store);
            // As in save(), the quantities are taken back while the rows of the return are still
            // there to tell them.
            unsettleReturn(transaction, number);
            store.execute("delete from retbor where tradeno = ?", {number});
            store.execute("delete from retitem where tradeno = ?", {number});
            transaction.commit();
        } else if (action == 1) {
            // Saves a rental as a form would: its lines are read into a view, a column that has
            // nothing to do with returns is changed, and the lines are written. The quantities
            // given back must come through this unchanged.
            View lines(store, "britem_v");
            lines.follow(store.newRow("borrow").set("tradeno", rentals[roll(2)]));
            for (Row& line : lines)
                line.set("desc2", QString::number(step));
            Transaction transaction(store);
            lines.write(transaction);
            transaction.commit();
        } else {
            // Each of the three goods is included with an even chance and a quantity from 0 to 3.
            // That covers returns without lines, lines of quantity 0 and goods that the rental
            // never lent, while no goods appear twice, which completeReturn would refuse.
            std::vector<std::pair<QString, int>> given;
            for (const QString& each : goods)
                if (roll(2))
                    given.emplace_back(each, roll(4));
            save(store, number, rentals[roll(2)], Date(2025, 6, 1).addDays(step), given);
        }
    }
    // Goes by the rental lines and not by the returns, so G9 on either rental and G2 on B2 are
    // left out: there is no line to hold them.
    for (const Row& line : office.store().select("select * from britem")) {
        Decimal given;
        for (const Row& back : office.store().select("select returqty from retitem join retbor using (tradeno)"
                                                     " where retbor.otradeno = ? and retitem.goodno = ?",
                                                     {line["tradeno"], line["goodno"]}))
            given += back.number("returqty");
        EXPECT_EQ(line.number("retqty"), given)
            << line.text("tradeno").toStdString() << line.text("goodno").toStdString();
        // The mark is Y exactly when at least the lent quantity is back, over-returns included. An
        // open line may hold N or, when no return ever reached it, nothing, so the test asks for Y
        // alone.
        EXPECT_EQ(line.text("closemark") == "Y", line.number("tradeqty") <= line.number("retqty"));
    }
}

TEST_F(Rentals, LinesOfTheSameGoodsAreRefused) {
    Row head = office.store().newRow("borrow");
    Cursor lines(office.store().catalogue().table("britem").columns);
    // The two lines of G1 are not neighbours, and one has a trailing space in its code. Both still
    // count as the same goods.
    lines.append().set("goodno", "G1").set("tradeqty", 1);
    lines.append().set("goodno", "G2");
    lines.append().set("goodno", "G1 ").set("saleprice", 5);
    EXPECT_THROW(completeRental(head, lines), Refusal);
    // The refused call has already dropped the line of G2, which has neither quantity nor price,
    // so index 1 is now the second G1. With that gone, the same lines are accepted.
    lines.remove(1);
    lines.append().set("goodno", "G2");
    head.set("tradeno", "B9").set("ctmno", "M1");
    completeRental(head, lines);
    ASSERT_EQ(lines.count(), 1) << "a line with neither quantity nor price goes";
    EXPECT_EQ(lines.at(0).text("ctmno"), "M1");

    Row giving = office.store().newRow("retbor");
    Cursor returned(office.store().catalogue().table("retitem").columns);
    // The quantities differ, 1 and 2, but the same goods are enough for a refusal. They are not
    // added up into one line.
    returned.append().set("goodno", "G1").set("returqty", 1);
    returned.append().set("goodno", "G1").set("returqty", 2);
    EXPECT_THROW(completeReturn(giving, returned), Refusal) << "nor on a return";
}

// The number is written to the rental by an update of borrow. When that fails, the head and lines
// of the voucher must be rolled back with it, or a voucher would remain that no rental points to.
TEST_F(Rentals, TheVoucherIsStoredOnlyTogetherWithItsNumberOnTheRental) {
    office.settings().set(setting::rentalVoucherAccount, "4102");
    // The condition 1 = 1 holds for any row, so whichever rental is updated, the write is refused.
    refuseInserts(office.store(), "borrow", "1 = 1", "UPDATE");
    EXPECT_THROW(postRentalVoucher(office.station(), "B1"), StoreError);
    EXPECT_TRUE(office.column("cash", "tradeno").isEmpty());
    EXPECT_TRUE(office.column("cashi", "tradeno").isEmpty());
}

// Posts the same rental twice while another station holds its record, first giving up and then
// waiting. The numbers show when one is taken: the abandoned try has spent A00001 although none of
// its voucher is stored.
TEST_F(Rentals, AVoucherThatMeetsTheRentalLockedAtAnotherStationWaitsUnderTheNumberItTook) {
    office.settings().set(setting::rentalVoucherAccount, "4102");
    Office other(office);
    other.store().lockRecord("borrow", office.store().find("borrow", "tradeno", "B1")->id());
    // A short patience brings the message up after 10 milliseconds, so the test does not sit
    // through a normal wait.
    office.store().setLockPatience(std::chrono::milliseconds(10));

    office.answer(Answer::Cancel);
    EXPECT_THROW(postRentalVoucher(office.station(), "B1"), LockError);
    EXPECT_THAT(office.messages(), ElementsAre("目前記錄被鎖定,請重試"));
    EXPECT_TRUE(office.column("cash", "tradeno").isEmpty()) << "given up, nothing of the voucher is stored";

    office.answer(Answer::Retry);
    // The other station lets go while the message is on screen, so the Retry that answers it finds
    // the rental free.
    office.whileShown([&](const Message&) { other.store().unlockTable("borrow"); });
    // The waiting post goes on with the number it had already taken. Had the retry taken a fresh
    // one, the result would be A00003.
    EXPECT_EQ(postRentalVoucher(office.station(), "B1"), "A00002");
    EXPECT_THAT(office.messages(), ElementsAre("目前記錄被鎖定,請重試"));
    EXPECT_THAT(office.column("cash", "tradeno"), ElementsAre("A00002"));
    EXPECT_THAT(office.column("borrow", "cashno"), ElementsAre("A00002", ""));
    EXPECT_THAT(office.column("seqno", "casseqno"), ElementsAre("A00002"));
}

// Follows one voucher from its first posting to a second one after the rental has changed, with
// amounts that fall exactly on half a cent.
TEST_F(Rentals, TheVoucherOfARentalRoundsEachLineAndItsTotalOnceAndKeepsItsNumber) {
    EXPECT_THROW(postRentalVoucher(office.station(), "B1"), Refusal) << "no item set";
    office.settings().set(setting::rentalVoucherAccount, "4102");
    office.store().execute("update britem set saleprice = 100.0025 where goodno = 'G2'");
    const QString number = postRentalVoucher(office.station(), "B1");
    EXPECT_EQ(number, "A00001");
    EXPECT_THAT(office.column("borrow", "cashno"), ElementsAre("A00001", ""));
    EXPECT_THAT(office.column("cashi", "tpricea"), ElementsAre("100.01", "200.01"));
    // Adding the rounded lines would give 300.02. The total is formed from the exact amounts,
    // 300.010, and therefore differs from the sum of the lines shown on the voucher.
    EXPECT_THAT(office.column("cash", "tpricea"), ElementsAre("300.01")) << "100.005 + 200.005, rounded once";
    EXPECT_THAT(office.column("cashi", "goodno"), ElementsAre("G1", "G2"));

    office.store().execute("update britem set tradeqty = 1 where goodno = 'G2'");
    // The rental already carries a number, so posting replaces that voucher: one head and two
    // lines are stored afterwards, not two heads and four lines. The new total is 100.005 +
    // 100.0025 = 200.0075, rounded to 200.01.
    EXPECT_EQ(postRentalVoucher(office.station(), "B1"), "A00001");
    EXPECT_THAT(office.column("cash", "tpricea"), ElementsAre("200.01"));
    EXPECT_THAT(office.column("cashi", "tradeno"), ElementsAre("A00001", "A00001"));

    // Under this setting the number of a new voucher is typed by the clerk. B2 has no number yet
    // and there is nobody to type one here, so posting is refused.
    office.settings().set(setting::voucherSerial, "1");
    EXPECT_THROW(postRentalVoucher(office.station(), "B2"), Refusal);
}

} // namespace
} // namespace nv::test
