/*
 * Matches payment lines to stored charge lines by slip, item and due date, and from that works out
 * what is owed, how a sum is spread and what a saved payment settles. completePayment comes before
 * settlePayment, which uses the total and the stamped lines. settlePayment and unsettlePayment
 * read the old lines from paychai, so they must run before those lines are replaced or deleted.
 */
#include "cash/rules/payments.h"

#include "cash/rules/charges.h"
#include "cash/rules/voucher_posting.h"
#include "core/station.h"

#include <map>

namespace nv {
namespace {

// Slip and item are trimmed so that padding doesn't split a key; textOf relies on this order, with
// the date third.
Values keyOf(const Row& line) {
    return {line.text("tradeno").trimmed(), line.text("itemno").trimmed(), line.date("exdate")};
}

// The separator keeps neighbouring parts apart: without it "A1" and "2" would give the same text
// as "A" and "12".
QString textOf(const Values& key) {
    return key[0].text() + '\x1f' + key[1].text() + '\x1f' + key[2].date().toIso();
}

std::vector<Settling> storedSettlings(Store& store, const QString& cashino) {
    return settlingsOf(store.select("select * from paychai where cashino = ? order by line_no, rid", {cashino}));
}

} // namespace

std::vector<Settling> settlingsOf(const Cursor& paymentLines) {
    std::vector<Settling> settlings;
    for (const Row& line : paymentLines) {
        // A clsmark of 1 asks for the charge line to be closed, separately from the amount paid.
        settlings.push_back({.key = keyOf(line),
                             .amount = line.number("tpay"),
                             .closes = line.integer("clsmark") == 1,
                             .stamps = {{"actdate", line["datadate"]}, {"clsnote", line["clsnote"]}}});
    }
    return settlings;
}

Cursor openCharges(Store& store, const QString& ctmno, const QString& firstItem, const QString& lastItem, Date from,
                   Date to) {
    return store.select("select * from chargei where ctmno = ? and clsmark <> 1 and exdate between ? and ?"
                        " and itemno between ? and ? order by tradeno, itemno, rid",
                        {ctmno, from, to, firstItem, lastItem});
}

std::vector<std::optional<OwedLine>> owedLines(Store& store, const Cursor& paymentLines) {
    std::vector<Values> keys;
    for (const Row& line : paymentLines)
        keys.push_back(keyOf(line));
    const std::vector<Cursor> pools = poolsOf(store, chargeLedger(), keys);
    std::map<QString, int> taken;
    std::vector<std::optional<OwedLine>> owed;
    for (std::size_t at = 0; at < keys.size(); ++at) {
        const Values& key = keys[at];
        const Cursor& pool = pools[at];
        // Counts the lines already met under this key: the third gets index 2, which with two
        // charge lines is cut back to 1.
        const int index = taken[textOf(key)]++;
        // The empty entry keeps the result parallel to the payment lines, which autoSettle reads
        // by position.
        if (pool.isEmpty()) {
            owed.emplace_back();
            continue;
        }
        // More payment lines than charge lines under a key: the others are owed what the last one is.
        const Row& charge = pool.at(std::min(index, pool.count() - 1));
        owed.push_back(OwedLine{charge.number("amount"), charge.number("amount") - charge.number("payamo")});
    }
    return owed;
}

void autoSettle(Store& store, Cursor& paymentLines, Decimal total) {
    const auto owed = owedLines(store, paymentLines);
    Decimal left = total;
    for (int index = 0; index < paymentLines.count(); ++index) {
        const Decimal balance = owed[index] ? owed[index]->balance : Decimal();
        // With a total of 100 and balances of 60, 70 and 30 the shares are 60, 40 and 0. A
        // negative balance counts as 0, so it can't add to what is left; a total above all
        // balances leaves its remainder unassigned.
        const Decimal share = left <= 0 ? Decimal() : std::min(left, std::max(balance, Decimal()));
        paymentLines.at(index).set("tpay", share);
        left -= share;
    }
}

Decimal paymentTotal(const Row& payment) {
    return payment.number("cashpay") + payment.number("checkpay") + payment.number("dispay");
}

void completePayment(Row& payment, Cursor& lines) {
    payment.set("totpay", paymentTotal(payment));
    // Only a tpay of exactly 0 drops a line, so a negative one stays. Renumbering follows the
    // removal to close the gaps.
    lines.removeIf([](const Row& line) {
        return line.number("line_no") == 0 || line.isBlank("itemno") || line.number("tpay") == 0;
    });
    lines.renumber("line_no");
    lines.setAll("cashino", payment["cashino"]);
    lines.setAll("datadate", payment["datadate"]);
    lines.setAll("ctmno", payment["ctmno"]);
}

bool postsVouchers(Station& station) {
    const Settings& settings = station.settings();
    return settings.isOn(setting::paymentsPostVouchers) && settings.isOn(setting::voucherSerial);
}

void settlePayment(Transaction& transaction, Station& station, Row& payment, const Cursor& lines) {
    Store& store = transaction.store();
    // What the payment settled is read here, inside the transaction: a second station may have changed it.
    resettle(transaction, chargeLedger(), storedSettlings(store, payment.text("cashino")), settlingsOf(lines));
    if (!postsVouchers(station))
        return;
    IncomeVoucher voucher(transaction, payment.text("cashno"), payment.date("datadate"));
    const Decimal cheque = payment.number("checkpay");
    for (const Row& line : lines) {
        Row& posted =
            voucher.addLine(line.text("itemno"), line.number("tpay"), payment.text("ctmno"), line.text("clsnote"));
        posted.set("line_no", line["line_no"]);
        // The cheque's details go on a line only when that line alone equals the whole cheque: a
        // cheque of 500 marks a line of 500, but none when it is split into 300 and 200.
        if (cheque != 0 && line.number("tpay") == cheque) {
            posted.set("checkno", payment["checkno"]).set("cashdate", payment["cashdate"]);
            posted.set("paybank", payment["paybank"]).set("amount", cheque);
        }
    }
    voucher.post(payment.number("totpay"));
}

void unsettlePayment(Transaction& transaction, const QString& cashino) {
    // With no new settlings, the stored ones are only taken back.
    resettle(transaction, chargeLedger(), storedSettlings(transaction.store(), cashino), {});
}

} // namespace nv
