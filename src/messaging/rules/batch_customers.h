#pragma once

// Which customers a batch of e-mail or SMS lists.

#include "platform/store/chunked_rows.h"

namespace nv {

/// A range of codes, both ends included; a blank criterion keeps everybody.
struct BatchChoice {
    QString firstCode;
    QString lastCode;
    QString customerClass; ///< The whole class.
    QString postalCode;    ///< The whole postal code.
    QString address;       ///< Contained in the address.
};

/// Whole rows of `ctm`, by code, each with the added tick `sendmark`, read a chunk at a time.
std::shared_ptr<ChunkedRows> batchCustomers(Store& store, const BatchChoice& choice);

} // namespace nv
