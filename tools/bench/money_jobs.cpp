#include "bench/bench.h"
#include "cash/rules/charges.h"
#include "cash/rules/payments.h"
#include "core/station.h"
#include "support/office.h"

namespace nv::bench {
namespace {

constexpr int linesToAMember = 4;

/// An office whose charge lines are `lines`, four to a member, each member with one slip.
void fillCharges(test::Office& office, int lines) {
    Store& store = office.store();
    Transaction transaction(store);
    Row line = store.newRow("chargei");
    for (int index = 0; index < lines; ++index) {
        const int member = index / linesToAMember;
        line = store.newRow("chargei");
        line.set("tradeno", QString("C%1").arg(member, 7, 10, QChar('0')))
            .set("ctmno", QString("M%1").arg(member, 7, 10, QChar('0')))
            .set("line_no", index % linesToAMember + 1)
            .set("itemno", QString("A%1").arg(index % linesToAMember + 1, 2, 10, QChar('0')))
            .set("amount", 1000)
            .set("exdate", Date(2025, 1 + index % 12, 15));
        store.insert("chargei", line);
    }
    transaction.commit();
}

/// Loads a member's open lines, spreads a payment over them and stores it, as the payment form does.
void payOnce(test::Office& office, const QString& member, int number) {
    Store& store = office.store();
    Cursor lines(store.catalogue().table("paychai").columns);
    for (const Row& charge : openCharges(store, member, "", "ZZZZZZZZZZ", Date(2025, 1, 1), Date(2025, 12, 31)))
        lines.append(charge).set("tpay", 0).set("clsmark", 0);
    lines.renumber("line_no");
    Row payment = store.newRow("paycharge");
    payment.set("cashino", QString("P%1").arg(number, 6, 10, QChar('0'))).set("datadate", Date(2025, 6, 16));
    payment.set("ctmno", member).set("cashpay", 1);
    autoSettle(store, lines, 1);
    completePayment(payment, lines);
    Transaction transaction(store);
    settlePayment(transaction, office.station(), payment, lines);
    store.insert("paycharge", payment);
    for (Row& line : lines)
        store.insert("paychai", line);
    transaction.commit();
}

double paymentTime(int chargeLines) {
    test::Office office;
    office.settings().set(setting::paymentsPostVouchers, "0");
    fillCharges(office, chargeLines);
    const int members = chargeLines / linesToAMember;
    int number = 0;
    return fastest([&] {
        for (int payment = 0; payment < 20; ++payment) {
            ++number;
            payOnce(office, QString("M%1").arg(number * 7919 % members, 7, 10, QChar('0')), number);
        }
    });
}

/// Twenty payments, each with its member's open lines loaded first, at 1,000,000 charge lines against 10,000.
const Job payments("money-payment-1m-lines", [] { return Result{paymentTime(1'000'000), paymentTime(10'000)}; });

/// The ticked plan lines of 10,000 members, three each.
Cursor plannedLines(Store& store) {
    Cursor lines(store.catalogue().table("chargei").columns);
    for (int member = 0; member < 10'000; ++member)
        for (int item = 1; item <= 3; ++item)
            lines.append()
                .set("ctmno", QString("M%1").arg(member, 6, 10, QChar('0')))
                .set("line_no", item)
                .set("itemno", QString("A%1").arg(item, 2, 10, QChar('0')))
                .set("amount", 1200)
                .set("exdate", Date(2025, 3, 15))
                .set("clsmark", 1);
    return lines;
}

/// A batch for 10,000 members of three lines each, against inserting the same rows bare in one transaction.
const Job batch("money-batch-10k-members", [] {
    test::Office office;
    Store& store = office.store();
    const Cursor planned = plannedLines(store);
    const double ours = fastest(
        [&] {
            Cursor lines = planned;
            generateCharges(office.station(), lines);
        },
        3);
    const double bare = fastest(
        [&] {
            Transaction transaction(store);
            int member = -1;
            for (const Row& source : planned) {
                Row line = store.newRow("chargei");
                line.assign(source).set("tradeno", "X").set("clsmark", 0);
                store.insert("chargei", line);
                if (source.text("ctmno").right(6).toInt() != member) {
                    member = source.text("ctmno").right(6).toInt();
                    store.insert("charge", store.newRow("charge").set("tradeno", "X").set("ctmno", source["ctmno"]));
                }
            }
            transaction.commit();
        },
        3);
    return Result{ours, bare};
});

} // namespace
} // namespace nv::bench
