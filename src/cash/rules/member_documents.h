#pragma once

// Which documents of a member the searches of charges, payments, rentals and returns find.

#include "platform/store/cursor.h"

namespace nv {

class Store;

struct DocumentChoice {
    QString table;
    QString dateField; ///< The date that the period bounds, both ends included.
    Value from;
    Value until;
    QString member; ///< Blank for every member.
    /// Documents whose member is not on file are left out.
    bool onlyKnownMembers = false;
    QString order;
};

/// The documents chosen, each with its member's name.
Cursor memberDocuments(Store& store, const DocumentChoice& choice);

} // namespace nv
