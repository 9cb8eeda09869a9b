#include "bench/bench.h"
#include "cash/rules/charges.h"
#include "cash/rules/payments.h"
#include "core/station.h"
#include "platform/store/pg/link.h"
#include "support/office.h"

#include <QElapsedTimer>

namespace nv::bench {
namespace {

constexpr int linesToAMember = 4;
/// A round takes a few milliseconds, so there are many, to see past the noise.
constexpr int rounds = 15;
constexpr int paymentsInRound = 20;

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

/// A member's open lines of the year, as the payment form loads them.
Cursor openLines(Store& store, const QString& member) {
    Cursor lines(store.catalogue().table("paychai").columns);
    for (const Row& charge : openCharges(store, member, "", "ZZZZZZZZZZ", Date(2025, 1, 1), Date(2025, 12, 31)))
        lines.append(charge).set("tpay", 0).set("clsmark", 0);
    lines.renumber("line_no");
    return lines;
}

/// Spreads a payment over the loaded lines and stores it, as the payment form does.
void storePayment(test::Office& office, const QString& member, Cursor& lines, int number) {
    Store& store = office.store();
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

/// Milliseconds of a round of twenty payments, in each of its stages.
struct PaymentTimes {
    double loading = std::numeric_limits<double>::max();
    double storing = std::numeric_limits<double>::max();
    double whole = std::numeric_limits<double>::max();
    /// The most that one payment of the last round waited for, its loading and storing together.
    qulonglong trips = 0;
};

/// The most round trips to the server of a payment, from the loading of its open lines to its commit.
constexpr int paymentTrips = 6;

/// The quickest of fifteen rounds of twenty payments, each with its member's open lines loaded first. Measured once for
/// each number of lines in each kind of store, since filling the office takes longer than the rounds.
const PaymentTimes& paymentTimes(int chargeLines) {
    static std::map<std::pair<QString, int>, PaymentTimes> measured;
    // Behind a network the same store is measured again.
    const std::pair key(qEnvironmentVariable("NV_STORE") + qEnvironmentVariable("PGHOST") +
                            qEnvironmentVariable("PGPORT"),
                        chargeLines);
    if (const auto known = measured.find(key); known != measured.end())
        return known->second;
    test::Office office;
    office.settings().set(setting::paymentsPostVouchers, "0");
    fillCharges(office, chargeLines);
    const int members = chargeLines / linesToAMember;
    int number = 0;
    PaymentTimes least;
    for (int round = 0; round < rounds; ++round) {
        double loading = 0;
        double storing = 0;
        least.trips = 0;
        for (int payment = 0; payment < paymentsInRound; ++payment) {
            ++number;
            const QString member = QString("M%1").arg(number * 7919 % members, 7, 10, QChar('0'));
            const qulonglong tripsBefore = pg::Link::roundTrips();
            QElapsedTimer timer;
            timer.start();
            Cursor lines = openLines(office.store(), member);
            const qint64 loaded = timer.nsecsElapsed();
            storePayment(office, member, lines, number);
            least.trips = std::max(least.trips, pg::Link::roundTrips() - tripsBefore);
            loading += static_cast<double>(loaded) / 1e6;
            storing += static_cast<double>(timer.nsecsElapsed() - loaded) / 1e6;
        }
        least.loading = std::min(least.loading, loading);
        least.storing = std::min(least.storing, storing);
        least.whole = std::min(least.whole, loading + storing);
    }
    return measured.emplace(key, least).first->second;
}

constexpr int manyLines = 1'000'000;
constexpr int fewLines = 10'000;

/// Twenty payments, at 1,000,000 charge lines against 10,000: the whole of them, the loading of the members' open
/// lines, and the storing of the payments.
const Job payments("money-payment-1m-lines", [] {
    const PaymentTimes& many = paymentTimes(manyLines);
    return Result{many.whole, paymentTimes(fewLines).whole, RoundTrips{many.trips, paymentTrips, paymentsInRound}};
});
const Job loading("money-payment-1m-lines-loading", [] {
    return Result{paymentTimes(manyLines).loading, paymentTimes(fewLines).loading};
});
const Job storing("money-payment-1m-lines-storing", [] {
    return Result{paymentTimes(manyLines).storing, paymentTimes(fewLines).storing};
});

/// The ticked plan lines of that many members, three each.
Cursor plannedLines(Store& store, int members = 10'000) {
    Cursor lines(store.catalogue().table("chargei").columns);
    for (int member = 0; member < members; ++member)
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

/// The quickest of three batches of 2,000 slips in the office.
double batchTime(test::Office& office) {
    const Cursor planned = plannedLines(office.store(), 2'000);
    return fastest(
        [&] {
            Cursor lines = planned;
            generateCharges(office.station(), lines);
        },
        3);
}

/// A batch of 2,000 slips in the sample office of that many customers, against the same batch in the same office on
/// SQLite files: on a server it waits for nothing that files do not, however large the office.
Result batchAgainstFiles(int customers) {
    const double ours = [&] {
        test::Office office(sampleOffice(customers));
        return batchTime(office);
    }();
    const QByteArray store = qgetenv("NV_STORE");
    qputenv("NV_STORE", "sqlite");
    const double onFiles = [&] {
        test::Office office(sampleOffice(customers));
        return batchTime(office);
    }();
    qputenv("NV_STORE", store);
    return Result{ours, onFiles};
}

const Job slips10k("money-batch-2000-slips-10k", [] { return batchAgainstFiles(10'000); });
const Job slips100k("money-batch-2000-slips-100k", [] { return batchAgainstFiles(100'000); });

} // namespace
} // namespace nv::bench
