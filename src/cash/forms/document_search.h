#pragma once

#include "classes/forms/search_dialog.h"

namespace nv {

/// How a search dialog finds the documents of a member: charges, payments, rentals and returns.
struct DocumentSearch {
    QString numberCaption;
    CodeList numbers; ///< The documents' table, its number and the number's pick list.
    QString dateCaption;
    QString dateField;
    QString order;
    QString results; ///< The list that offers what the dialog found.
    /// The dates start from the empty date, not from today.
    bool fromTheStart = false;
    /// A typed number shows its document's member and date.
    bool numberFillsTheOthers = false;
    /// Documents whose member is not on file are left out.
    bool onlyKnownMembers = false;
};

/// Finds a document by its number, or among those of a member and a period. Found nothing, it hands back blank,
/// without a list.
void searchDocuments(SearchDialog& dialog, const DocumentSearch& search);

} // namespace nv
