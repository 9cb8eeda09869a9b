/*
 * Checks that payments settle charge lines correctly when they are spread, stored, edited and
 * deleted. Lines are drawn from the open charges, given amounts, and saved in one transaction that
 * settles the charges and replaces the stored payment. Charge lines with the same slip, item and
 * due date form one pool, and the amount settled in a pool must equal what the stored payment
 * lines pay on it. The last test holds this rule against a long random run from two stations on
 * one database.
 */
#include "cash/rules/payments.h"

#include "core/station.h"
#include "platform/store/view.h"
#include "support/office.h"

#include <gmock/gmock.h>

#include <random>

namespace nv::test {
namespace {

using testing::ElementsAre;

class Payments : public testing::Test {
protected:
    Payments() {
        charge("C1", "A01", Date(2025, 1, 10), 1000);
        charge("C1", "A02", Date(2025, 1, 10), 500);
        charge("C2", "A01", Date(2025, 2, 10), 800);
    }

    void charge(const QString& slip, const QString& item, Date due, int amount, const QString& member = "M1") {
        office.add("chargei",
                   {{"tradeno", slip}, {"ctmno", member}, {"itemno", item}, {"exdate", due}, {"amount", amount}});
    }

    // Turns charge lines into payment lines: each starts with nothing paid and not closed,
    // whatever the charge row holds, and is numbered again for this payment.
    Cursor linesFor(const Cursor& charges) {
        Cursor lines(office.store().catalogue().table("paychai").columns);
        for (const Row& charge : charges)
            lines.append(charge).set("tpay", 0).set("clsmark", 0);
        lines.renumber("line_no");
        return lines;
    }

    Row payment(const QString& number, Decimal cash, Decimal cheque = {}) {
        Row head = office.store().newRow("paycharge");
        head.set("cashino", number).set("datadate", Date(2025, 6, 16)).set("ctmno", "M1");
        return head.set("cashpay", cash).set("checkpay", cheque);
    }

    /// Stores the payment as the payment form does: settlement, voucher and rows in one transaction.
    void save(Row& head, Cursor lines, Store& store) {
        completePayment(head, lines);
        Transaction transaction(store);
        // Must come before the deletes: an edit has to take back what the payment settled earlier,
        // and the former amounts are found in its stored rows, not in the arguments.
        settlePayment(transaction, office.station(), head, lines);
        store.execute("delete from paycharge where cashino = ?", {head["cashino"]});
        store.execute("delete from paychai where cashino = ?", {head["cashino"]});
        Row stored = head;
        store.insert("paycharge", stored);
        for (Row line : lines)
            store.insert("paychai", line);
        transaction.commit();
    }
    void save(Row& head, Cursor lines) { save(head, std::move(lines), office.store()); }

    Office office;
};

TEST_F(Payments, AutomaticSettlementSpreadsTheTotalFromTheTop) {
    struct Case {
        const char* what;
        int total;
        QStringList tpay;
    };
    // A line takes no more than it owes: 1200 gives 1000 to the first, the remaining 200 to the
    // second and 0 to the third. Of 5000, only 2300 can be placed. A total of nothing must still
    // overwrite the old amounts.
    const Case cases[] = {
        {"nothing", 0, {"0", "0", "0"}},
        {"more than is owed", 5000, {"1000", "500", "800"}},
        {"runs out in a line, and the lines below get nothing", 1200, {"1000", "200", "0"}},
    };
    for (const Case& each : cases) {
        Cursor lines = linesFor(openCharges(office.store(), "M1", "", "Z", Date(2025, 1, 1), Date(2025, 12, 31)));
        lines.setAll("tpay", 99); // amounts left from an earlier spread
        autoSettle(office.store(), lines, each.total);
        QStringList tpay;
        for (const Row& line : lines)
            tpay << line.number("tpay").toString();
        EXPECT_EQ(tpay, each.tpay) << each.what;
    }
}

TEST_F(Payments, LinesOfOneKeyAreOnePoolWhenSpreadAndWhenSettled) {
    charge("C1", "A01", Date(2025, 1, 10), 300); // a second line of the same item and due date on slip C1
    // The item and date ranges leave just the two lines of the shared key; A01 on slip C2 is due
    // in February.
    Cursor lines = linesFor(openCharges(office.store(), "M1", "A01", "A01", Date(2025, 1, 1), Date(2025, 1, 31)));
    ASSERT_EQ(lines.count(), 2);
    autoSettle(office.store(), lines, 1300);
    EXPECT_EQ(lines.at(0).number("tpay"), 1000);
    EXPECT_EQ(lines.at(1).number("tpay"), 300);

    Row head = payment("P1", 1300);
    save(head, lines);
    // The rows stand in the order they were stored, so the 300 comes last. Both rows have the same
    // key; settling each payment line by key alone would put its amount on both of them.
    EXPECT_THAT(office.column("chargei", "payamo"), ElementsAre("1000", "0", "0", "300"));
    EXPECT_THAT(office.column("chargei", "clsmark"), ElementsAre("1", "0", "0", "1"));
}

TEST_F(Payments, EditingTakesBackTheStoredSettlementAndRewritesTheVoucher) {
    Cursor lines = linesFor(openCharges(office.store(), "M1", "", "Z", Date(2025, 1, 1), Date(2025, 12, 31)));
    lines.at(0).set("tpay", 1000);
    lines.at(1).set("tpay", 200).set("clsmark", 1).set("clsnote", "減免");
    // Cash 700 and cheque 500 together cover the lines, 1000 + 200.
    Row head = payment("P1", 700, 500).set("checkno", "AB123").set("paybank", "台灣銀行");
    head.set("cashno", "A00007");
    save(head, lines);
    EXPECT_THAT(office.column("chargei", "payamo"), ElementsAre("1000", "200", "0"));
    // The first line closes because it is paid in full. The second has 200 of 500 and closes by
    // its own mark.
    EXPECT_THAT(office.column("chargei", "clsmark"), ElementsAre("1", "1", "0")) << "closed short by its line";
    EXPECT_THAT(office.column("chargei", "clsnote"), ElementsAre("", "減免", ""));
    EXPECT_THAT(office.column("chargei", "actdate"), ElementsAre("2025-06-16", "2025-06-16", ""));
    EXPECT_THAT(office.column("cash", "tpricea"), ElementsAre("1200"));
    EXPECT_THAT(office.column("cashi", "tpricea"), ElementsAre("1000", "200"));
    EXPECT_THAT(office.column("cashi", "checkno"), ElementsAre("", "")) << "no line is the cheque's amount";

    // The second line is left out and the first lowered: its charge lines open again.
    lines.remove(1);
    // With no cash left, the cheque of 500 now equals the one remaining line, so that voucher line
    // gets the cheque's number and amount.
    lines.at(0).set("tpay", 500);
    head.set("cashpay", 0);
    save(head, lines);
    // 500 and not 1500: the earlier 1000 is taken back before the new amount is added. At half of
    // what is owed the line is open again.
    EXPECT_THAT(office.column("chargei", "payamo"), ElementsAre("500", "0", "0"));
    EXPECT_THAT(office.column("chargei", "clsmark"), ElementsAre("0", "0", "0"));
    EXPECT_THAT(office.column("chargei", "clsnote"), ElementsAre("", "減免", "")) << "the note stays";
    // The voucher is rewritten under the number in the head, with no second one beside it.
    EXPECT_THAT(office.column("cash", "tradeno"), ElementsAre("A00007"));
    EXPECT_THAT(office.column("cash", "tpricea"), ElementsAre("500"));
    EXPECT_THAT(office.column("cashi", "checkno"), ElementsAre("AB123")) << "the line of the cheque's amount";
    EXPECT_THAT(office.column("cashi", "amount"), ElementsAre("500"));

    Transaction transaction(office.store());
    // Gets the payment's number alone and works from the stored lines, so it has to run while they
    // still exist.
    unsettlePayment(transaction, "P1");
    transaction.commit();
    EXPECT_THAT(office.column("chargei", "payamo"), ElementsAre("0", "0", "0"));
}

TEST_F(Payments, WithoutPostingNoVoucherIsWritten) {
    office.settings().set(setting::paymentsPostVouchers, "0");
    Cursor lines = linesFor(openCharges(office.store(), "M1", "", "Z", Date(2025, 1, 1), Date(2025, 12, 31)));
    lines.at(0).set("tpay", 100);
    Row head = payment("P1", 100);
    save(head, lines);
    // The setting turns off just the voucher; the charge is settled all the same.
    EXPECT_TRUE(office.column("cash", "tradeno").isEmpty());
    EXPECT_THAT(office.column("chargei", "payamo"), ElementsAre("100", "0", "0"));
}

// Two stations pay, edit and delete payments and save the slips, in a long random order. Each pool of charge lines
// must then hold exactly what the stored payment lines settle.
TEST_F(Payments, SettledAmountsAlwaysEqualTheStoredPaymentLines) {
    charge("C1", "A01", Date(2025, 1, 10), 300);
    charge("C3", "A03", Date(2025, 3, 10), 600, "M2");
    office.settings().set(setting::paymentsPostVouchers, "0");
    Office second(office);
    Office* stations[] = {&office, &second};
    // The fixed seed, and a plain remainder instead of a library distribution, repeat the same
    // sequence on every run and platform, so a failure can be reproduced.
    std::mt19937 dice(20250616);
    // Gives 0 to sides - 1. It must not be called with 0, hence the checks for an empty list of
    // payments before one is drawn.
    const auto roll = [&](int sides) { return static_cast<int>(dice() % sides); };
    int numbers = 0;
    int linesSaved = 0;

    for (int step = 0; step < 300; ++step) {
        Office& station = *stations[roll(2)];
        Store& store = station.store();
        const QStringList stored = station.column("paycharge", "cashino");
        const int action = roll(4);
        if (action == 0 && !stored.isEmpty()) {
            const QString number = stored[roll(stored.size())];
            Transaction transaction(store);
            unsettlePayment(transaction, number);
            store.execute("delete from paycharge where cashino = ?", {number});
            store.execute("delete from paychai where cashino = ?", {number});
            transaction.commit();
        } else if (action == 1) {
            // A slip is saved with its lines as the clerk last saw them, while payments went on.
            View lines(store, "chargei_v");
            lines.follow(store.newRow("charge").set("tradeno", roll(2) ? "C1" : "C3"));
            for (Row& line : lines)
                line.set("rem", QString::number(step));
            Transaction transaction(store);
            lines.write(transaction);
            transaction.commit();
        } else {
            // Action 2 edits a stored payment and 3 makes a new one; 0 and 2 also make a new one
            // while nothing is stored.
            const bool edits = action == 2 && !stored.isEmpty();
            Row head = payment(edits ? stored[roll(stored.size())] : "P" + QString::number(++numbers), 0);
            // An edit may change the member, so the lines settled before can belong to charges
            // that the new lines do not touch.
            head.set("ctmno", roll(3) ? "M1" : "M2");
            Cursor lines = linesFor(store.select("select * from chargei where ctmno = ?", {head["ctmno"]}));
            // The amounts run from -50 to 649, so they include negative ones and more than a line
            // owes; the rule must hold for these too.
            for (Row& line : lines)
                line.set("tpay", roll(3) == 0 ? 0 : roll(700) - 50).set("clsmark", roll(5) == 0 ? 1 : 0);
            lines.removeIf([&](const Row&) { return roll(3) == 0; });
            linesSaved += lines.count();
            save(head, lines, store);
        }
    }
    const Cursor pools = office.store().select("select distinct tradeno, itemno, exdate from chargei");
    // C1 with A01, C1 with A02, C2 with A01 and C3 with A03; the added 300 joins the first pool.
    ASSERT_EQ(pools.count(), 4);
    for (const Row& pool : pools) {
        const Values key{pool["tradeno"], pool["itemno"], pool["exdate"]};
        // Compared by pool, since several charge rows and payment lines can share one key and
        // their split is not fixed.
        const Decimal settled =
            office.store()
                .select("select payamo from chargei where tradeno = ? and itemno = ? and exdate = ?", key)
                .sum("payamo");
        const Decimal paid =
            office.store()
                .select("select tpay from paychai where tradeno = ? and itemno = ? and exdate = ?", key)
                .sum("tpay");
        EXPECT_EQ(settled, paid) << pool.text("tradeno").toStdString() << pool.text("itemno").toStdString();
    }
    // Guards against a run that saves hardly any lines and would pass with nothing to compare.
    EXPECT_GT(linesSaved, 200);
    EXPECT_FALSE(office.column("paychai", "tpay").isEmpty());
}

} // namespace
} // namespace nv::test
