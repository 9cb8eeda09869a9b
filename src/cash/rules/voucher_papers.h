#pragma once

#include "core/reporting/report_runner.h"

namespace nv {

/// The slip of one voucher.
Report voucherSlip(Station& station, const QString& tradeno);

/// One receipt for each line of a voucher; with a customer's code, for that customer's lines only.
std::vector<Report> voucherReceipts(Station& station, const QString& tradeno, const QString& ctmno);

} // namespace nv
