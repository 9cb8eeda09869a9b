#include "cash/rules/slips.h"

namespace nv {

void fillSlipPages(Report& slip, const QString& markField) {
    constexpr int rowsToAPage = 10;
    Cursor& rows = slip.rows;
    slip.variables["nTotrecno"] = rows.count();
    if (rows.count() % rowsToAPage != 0)
        rows.append().set(markField, "***   以   下   空   白   ***");
    while (rows.count() % rowsToAPage != 0)
        rows.append();
    slip.variables["nTotalpage"] = rows.count() / rowsToAPage;
}

} // namespace nv
