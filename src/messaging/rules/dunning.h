#pragma once

#include "platform/store/cursor.h"
#include "platform/values/date.h"

namespace nv {

class Store;

/// The three ways of writing what a member owes.
enum class DunningLayout {
    FirstDueDateByItem = 1, ///< The earliest due date once, then each item and its amount.
    DueDateOfEachItem = 2,  ///< Each item with its due date and amount.
    TotalWithDueDate = 3,   ///< The earliest due date and the whole amount.
};

/// Which open charge lines are dunned, and how their text reads. The bounds are included.
struct DunningQuery {
    Date firstDue;
    Date lastDue;
    QString firstMember;
    QString lastMember;
    QString firstItem;
    QString lastItem;
    QString category; ///< Blank for every category.
    QString prefix;   ///< "#ctmname#" in it becomes the member's name.
    QString suffix;
    DunningLayout layout = DunningLayout::FirstDueDateByItem;
    DateFormat dateFormat = DateFormat::Roc;
    int decimals = 0;
};

/// One row per member who owes on the lines that the query takes, in code order, with every field of `rows` that
/// the customer has, `rem` the text and `sendmark` 0. The text is empty when the member, or one of the member's
/// items in the item layouts, has no record. `rows` gives the columns.
void fillDunningList(Store& store, const DunningQuery& query, Cursor& rows);

} // namespace nv
