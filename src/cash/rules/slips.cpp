/*
 * Pads a slip to whole forms and leaves its rows at the top.
 */
#include "cash/rules/slips.h"

namespace nv {

void fillSlipPages(Report& slip, const QString& markField, const QString& mark) {
    constexpr int rowsToAPage = 10;
    Cursor& rows = slip.rows;
    slip.variables["nTotrecno"] = rows.count();
    // Seven rows get the mark and two blanks; ten get neither.
    if (rows.count() % rowsToAPage != 0)
        rows.append().set(markField, mark);
    while (rows.count() % rowsToAPage != 0)
        rows.append();
    slip.variables["nTotalpage"] = rows.count() / rowsToAPage;
    rows.goTop();
}

} // namespace nv
