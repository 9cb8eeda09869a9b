#pragma once

#include "platform/store/cursor.h"

namespace nv {

class Store;

/// A local table that takes rows from another installation or program, and the fields that make a row's key.
struct IncomingTable {
    QString table;
    QStringList key;
};

/// Rows for such a table.
struct Incoming : IncomingTable {
    Cursor rows;
};

/// Rows read one at a time: nothing at the end.
using RowSource = std::function<std::optional<Row>()>;

/// What becomes of a row whose key the local table already holds.
enum class OnExisting {
    Ignore,  ///< The local row stays; the incoming one is left out.
    Replace, ///< Every local row of the key goes, and the incoming row takes their place.
    Update,  ///< The local row takes the fields that the incoming row has.
};

struct MergeRule {
    OnExisting onExisting = OnExisting::Replace;
    /// Whether a row added earlier from the same table counts as local: then a key that comes twice is added once.
    bool seesItsOwnRows = false;
    /// Whether each row of a table other than `ctm` makes sure that its customer exists, as a row holding only the
    /// code where there is none.
    bool addsMissingCustomers = false;
};

/// Stores every incoming table, in the order given, in one transaction: all of it or, when anything fails, nothing.
/// Fields are taken by name; those that the incoming rows lack stay empty in the rows that are added.
void merge(Store& store, const std::vector<Incoming>& incoming, const MergeRule& rule);
/// The same for one table whose rows are stored as they are read, a batch of a few hundred at a time. When the rule
/// lets them see each other, no more of them is held than a batch, however many there are.
void merge(Store& store, const IncomingTable& table, const RowSource& next, const MergeRule& rule);

} // namespace nv
