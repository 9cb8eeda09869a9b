#pragma once

// Member payments: what a payment settles of the charge lines, and the voucher that it posts.

#include "cash/rules/settlement.h"
#include "platform/values/date.h"

namespace nv {

class Station;

/// What the lines of a payment settle, line by line.
std::vector<Settling> settlingsOf(const Cursor& paymentLines);

/// The open charge lines of a member due within a period, for the items of a range, in slip, item and stored order.
Cursor openCharges(Store& store, const QString& ctmno, const QString& firstItem, const QString& lastItem, Date from,
                   Date to);

/// What is still owed on the charge line that a payment line names, as stored; nothing when it names none. Lines
/// under one key are one pool: the n-th payment line of a key stands for the n-th charge line.
struct OwedLine {
    Decimal amount;
    Decimal balance;
};
std::vector<std::optional<OwedLine>> owedLines(Store& store, const Cursor& paymentLines);

/// Spreads `total` over the lines from the top, each up to what is owed on it; once it is spent the lines below get 0.
void autoSettle(Store& store, Cursor& paymentLines, Decimal total);

/// Cash, cheque and discount together.
Decimal paymentTotal(const Row& payment);

/// Makes a payment fit to store: its total worked out, empty lines and lines that settle nothing dropped, the others
/// numbered and stamped.
void completePayment(Row& payment, Cursor& lines);

/// Whether saving a payment posts a voucher.
bool postsVouchers(Station& station);

/// Inside the payment's transaction: takes back what its stored lines settled, settles what the lines say now and,
/// where payments post vouchers, writes its voucher under the number in `cashno`, which must be set already.
void settlePayment(Transaction& transaction, Station& station, Row& payment, const Cursor& lines);

/// Inside the transaction of a delete: takes back what the stored lines settled. The voucher stays.
void unsettlePayment(Transaction& transaction, const QString& cashino);

} // namespace nv
