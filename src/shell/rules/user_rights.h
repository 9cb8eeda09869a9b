#pragma once

#include "platform/store/cursor.h"

#include <vector>

namespace nv {

class Station;

/// One function of the function list `menuitem`, from which each user's rights rows are made.
struct ListedFunction {
    QString funno; ///< "PP-BB"
    QString funname;
    QString rem;
    int menucol = 0;
    int menurow = 0;
};

/// The site's own `menuitem` table when the working folder has one, or else every bar of the system menu.
std::vector<ListedFunction> functionList(Station& station);

/// The rights string of a rights row: '1' for each of the ticks `ok0` to `ok9` that is set, '0' for the others.
QString rightsString(const Row& row);

/// The tick "可用" has changed: unticked, it clears the other nine; ticked while all nine are clear, it sets them.
void useTickChanged(Row& row);

/// Whether a user's rows lack a function of the list, or name it otherwise. Rows of functions no longer listed do not
/// count.
bool needsRenewal(const std::vector<ListedFunction>& functions, const RowList& rows);

/// Gives `lines` one row per function, all of whose ticks are copied from the first row of `saved` with the same name,
/// or else all set.
void fillRights(Cursor& lines, const std::vector<ListedFunction>& functions, const RowList& saved = Cursor());

} // namespace nv
