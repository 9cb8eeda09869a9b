#pragma once

// The upkeep of the address tree `addr`: counties and cities, their districts, and their roads, linked by
// `fatherno`.

#include "platform/store/cursor.h"

namespace nv {

class Store;

/// The children of `parent` in serial order, each with an untick `tranmk`; a blank parent gives the counties.
Cursor addressLevel(Store& store, const QString& parent);

/// Writes the ticked rows under `parent` in one transaction: a row whose serial is stored gets its name, postal code
/// and remark; any other becomes a new child with a serial that no row of the tree has, counted on from the highest
/// sibling, and the type of that sibling.
void saveAddressRows(Store& store, const QString& parent, const RowList& rows);

/// Replaces the whole tree with the rows of a table file that has the six fields, all of characters. Throws
/// Refusal, and leaves the tree as it was, when the file is missing or not of that form.
void importAddressTree(Store& store, const QString& path);

/// Builds the table for importAddressTree() from a postal-code list (`city`, `area`, `road`, `zipcode`, `zip3a`,
/// `scoop`) and writes it to `output`, in place of any earlier one. Throws Refusal, writing nothing, when the list
/// is missing or a district or road finds no parent.
void convertPostalList(const QString& path, const QString& output);

} // namespace nv
