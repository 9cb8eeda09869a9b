#pragma once

// Prospects: potential customers, kept apart from `ctm` until they become customers.

#include "platform/store/cursor.h"

namespace nv {

class Store;

/// The fields that a prospect and a customer share by name, which the transfer copies.
const QStringList& transferredFields();

enum class Transfer {
    Copied,          ///< A new customer row holds the prospect's fields.
    AlreadyCustomer, ///< A customer of that number exists; nothing was written.
    NotStored,       ///< No stored prospect has that number, as while one is being added; nothing was written.
};

/// Copies the stored prospect `code` into a new customer of the same number, in one transaction. The prospect and
/// its lines stay as they are, and so does the customer counter. The code is taken with its leading blanks, which
/// belong to a number whose prefix is blank.
Transfer transferProspect(Store& store, const QString& code);

/// Drops the lines without goods or quantity, and gives the others the prospect's creation date.
void completeProspectLines(Cursor& lines, const Row& prospect);

} // namespace nv
