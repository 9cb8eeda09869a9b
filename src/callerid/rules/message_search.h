#pragma once

// What the searches and histories of messages and to-do items find.

#include "platform/store/cursor.h"

#include <vector>

namespace nv {

class Store;

struct SearchCriterion {
    QString field;
    QString text;
    /// A code compares whole; other text is found anywhere, exact in letter case, with "%" and "_" as wildcards as the
    /// clerk typed them.
    bool isCode = false;
};

/// The rows of `table` that the first criterion with a text holds for, in their numbers' order; all of them when
/// every criterion is blank.
Cursor foundByFirstCriterion(Store& store, const QString& table, const std::vector<SearchCriterion>& criteria);

/// A customer's messages, the newest first.
Cursor messagesOfCustomer(Store& store, const QString& ctmno);
/// The messages whose customer's name begins as `name`, by number; every sign of the name stands for itself.
Cursor messagesOfName(Store& store, const QString& name);

} // namespace nv
