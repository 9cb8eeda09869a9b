#pragma once

// Payments settle charge lines, and returns settle rental lines, by the same rule.

#include "platform/store/store.h"

namespace nv {

/// A table of lines on which something is owed.
struct Ledger {
    QString table;
    QStringList key; ///< The fields by which a settling line names its line. Lines that share them are one pool.
    QString owed;
    QString settled;
    QString mark; ///< The field that holds one of the two values below.
    Value closed;
    Value open;
    bool excessCloses = false; ///< Whether a line on which too much was settled counts as closed.
};

/// What one line of a payment or a return does to a ledger.
struct Settling {
    Values key;
    Decimal amount;
    bool closes = false; ///< It closes what it settles although a balance is left.
    /// Written into the lines that it settles, such as its date. Taking it back leaves them.
    std::vector<std::pair<QString, Value>> stamps;
};

/// The ledger's lines under one key, in stored order.
Cursor poolOf(Store& store, const Ledger& ledger, const Values& key);
/// Those under each of the keys, read at once.
std::vector<Cursor> poolsOf(Store& store, const Ledger& ledger, const std::vector<Values>& keys);

/// Takes back what a document settled, then settles what it says now: `stored` is empty for a new document and
/// `wanted` for a deleted one. `stored` must have been read inside the transaction.
///
/// A pool's open lines are settled in stored order, each up to its balance and any excess on the last line, and are
/// taken back in reverse. A key that names no line settles nothing.
void resettle(Transaction& transaction, const Ledger& ledger, const std::vector<Settling>& stored,
              const std::vector<Settling>& wanted);

} // namespace nv
