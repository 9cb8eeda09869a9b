#pragma once

// Whole numbers in Chinese numerals. Fractions are rounded, and no zero is written inside a number: 1005 is 壹仟伍.

#include "platform/values/decimal.h"

namespace nv {

/// An amount for a receipt, in financial numerals: 貳仟陸佰圓整.
QString capprice(Decimal amount);
/// A number in financial numerals: 壹佰壹拾.
QString capnum(Decimal number);
/// A number in plain numerals, without its sign: 二千二十四.
QString capdate1(Decimal number);

} // namespace nv
