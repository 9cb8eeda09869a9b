#pragma once

#include "platform/store/chunked_rows.h"
#include "platform/values/date.h"

namespace nv {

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

/// One row per member who owes on the lines that the query takes, in code order: every field of the member's first
/// record, `rem` the text and the added `sendmark` 0. A code of lines without a member's record is not listed; the
/// text is empty when one of the member's items in the item layouts has no record. The rows are read a chunk at a
/// time, as they are shown, each chunk's texts from one read of its members' lines and items.
std::shared_ptr<ChunkedRows> dunningList(Store& store, const DunningQuery& query);

} // namespace nv
