#pragma once

// What the searches of messages and to-do items find: the rows that the first criterion filled in holds for.

#include "platform/store/cursor.h"

#include <vector>

namespace nv {

class Store;

struct SearchCriterion {
    QString field;
    QString text;
    /// A code compares whole; other text is found anywhere, with "%" and "_" as wildcards as the clerk typed them.
    bool isCode = false;
};

/// The rows of `table` that the first criterion with a text holds for, in their numbers' order; all of them when
/// every criterion is blank.
Cursor foundByFirstCriterion(Store& store, const QString& table, const std::vector<SearchCriterion>& criteria);

} // namespace nv
