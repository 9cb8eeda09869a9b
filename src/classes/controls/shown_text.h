#pragma once

#include "platform/store/field.h"

namespace nv {

/// A value as a box or a cell shows it. With `decimals` below 0 a number has as many as it needs, and thousands
/// commas only when its field is wide enough to hold money.
QString shownText(const Value& value, const Field* field, int decimals, DateFormat format);

} // namespace nv
