#pragma once

// Which customers a batch of e-mail or SMS lists.

#include "platform/store/cursor.h"

namespace nv {

class Store;

/// A range of codes, both ends included; a blank criterion keeps everybody.
struct BatchChoice {
    QString firstCode;
    QString lastCode;
    QString customerClass; ///< The whole class.
    QString postalCode;    ///< The whole postal code.
    QString address;       ///< Contained in the address.
};

/// Whole rows of `ctm`, by code.
Cursor batchCustomers(Store& store, const BatchChoice& choice);

} // namespace nv
