#pragma once

#include "platform/values/decimal.h"

namespace nv {

/// An input mask of `length` characters: (8, 2) gives 99999.99.
QString getimk(int length, int decimals);
/// A number picture with thousands commas: (14, 2) gives 999,999,999.99.
QString getpiccomma(int width, int decimals);
/// The value with thousands commas, right-aligned in `width` and the commas that it holds. Nothing is ever cut off.
QString getcomma(Decimal value, int width, int decimals);
/// The value in a code alphabet, whose 13 characters stand for 0 to 9, the point, plus and minus.
QString ntop(Decimal value, const QString& alphabet, int decimals);

} // namespace nv
