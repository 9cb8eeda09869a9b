#pragma once

// Goods lent to members, and their returns.

#include "cash/rules/settlement.h"

namespace nv {

class Station;

/// The rental lines, as returns settle them: by rental and goods, the quantity lent against the quantity returned.
const Ledger& rentalLedger();

/// Makes a rental fit to store: lines without goods, or with neither quantity nor price, go; the others take the
/// rental's number, date, member and expected return. Throws Refusal when two lines name the same goods.
void completeRental(Row& rental, Cursor& lines);

/// The same for a return: lines without goods or without a quantity returned go.
void completeReturn(Row& giving, Cursor& lines);

/// A line copied from another starts as a new one: nothing has come back on it until a return says so.
void openCopiedRentalLine(Row& line);

/// The lines of a rental from which goods are still out, by goods code.
Cursor outstandingLines(Store& store, const QString& rental);

/// What a rental's line of one goods item lent, and how much of that is still out; none of either without the line.
struct LentGoods {
    Decimal lent;
    Decimal out;
};
LentGoods lentGoods(Store& store, const QString& rental, const QString& goodno);

/// Inside the return's transaction: takes back what the stored return gave back to the rental stored with it, then
/// gives back what the return says now.
void settleReturn(Transaction& transaction, const Row& giving, const Cursor& lines);
/// Inside the transaction of a delete.
void unsettleReturn(Transaction& transaction, const QString& number);

/// Posts the rental's fees as an income voucher, under the rental's voucher number or a new one, and stores that
/// number with the rental in the same transaction. Gives the number. Throws Refusal when the settings forbid it.
QString postRentalVoucher(Station& station, const QString& rental);

} // namespace nv
