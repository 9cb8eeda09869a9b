#pragma once

#include "platform/store/field.h"

namespace nv {

/// How a box or a list column shows a number and takes one typed: the decimals and the thousands commas of its
/// picture of nines. A number without a mask keeps what is typed, to its field's width, and shows no commas.
struct NumberMask {
    int decimals = -1; ///< -1 for as many as the number has.
    bool grouped = false;
    int wholeDigits = -1; ///< The most figures that it takes before the point; -1 for as many as the field holds.

    /// "999,999,999.99" shows two decimals and commas; "99999.9999" four decimals and none; "999999" whole numbers.
    static NumberMask of(const QString& picture);
    /// That many decimals and no commas, as a field's own format shows them.
    static NumberMask plain(int decimals) { return {decimals, false, -1}; }
    bool isSet() const { return decimals >= 0; }
    /// Whether a number has more figures before its point than the mask takes.
    bool isTooWideFor(Decimal number) const;
};

/// A value as a box or a cell shows it.
QString shownText(const Value& value, NumberMask mask, DateFormat format);

} // namespace nv
