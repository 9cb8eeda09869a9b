#pragma once

#include "core/reporting/report_runner.h"

namespace nv {

/// A slip is printed on forms of ten rows. This fills its last page: one row says in `markField` that nothing
/// follows, and the rest are empty. It also gives the layout `nTotrecno`, the lines, and `nTotalpage`.
void fillSlipPages(Report& slip, const QString& markField, const QString& mark = "***   以   下   空   白   ***");

} // namespace nv
