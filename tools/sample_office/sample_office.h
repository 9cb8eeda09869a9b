#pragma once

#include "platform/values/date.h"

namespace nv {

/// "Today" in the sample office. Its documents are dated over the year up to this day, many in this month and on the
/// day itself.
inline const Date sampleDay(2025, 6, 16);

/// Makes `folder` the working folder of an invented office with rows in every table: `customers` customers with ten
/// charge lines each, and other documents in proportion. The same arguments give the same rows.
/// Throws Error when the folder already has settings or data.
void makeSampleOffice(const QString& folder, int customers);

} // namespace nv
