/*
 * Reads a picture of nines into a number mask, and writes dates, numbers and other values as text.
 */
#include "classes/controls/shown_text.h"

namespace nv {

// In "999,999,999.99" the point has index 11 of 14 characters: 14 - 11 - 1 gives two decimals, and
// nine nines stand before it.
NumberMask NumberMask::of(const QString& picture) {
    const qsizetype point = picture.indexOf('.');
    const QString whole = point < 0 ? picture : picture.left(point);
    return {static_cast<int>(point < 0 ? 0 : picture.size() - point - 1), picture.contains(','),
            static_cast<int>(whole.count('9'))};
}

bool NumberMask::isTooWideFor(Decimal number) const {
    const QString whole = number.abs().truncated().toString(0);
    // A whole part of 0 counts as no figures, so 0.5 fits even ".99", whose `wholeDigits` is 0.
    return wholeDigits >= 0 && whole != "0" && whole.size() > wholeDigits;
}

QString shownText(const Value& value, NumberMask mask, DateFormat format) {
    if (value.kind() == Value::Kind::Date)
        return value.date().toString(format);
    if (value.kind() != Value::Kind::Number)
        return value.text();
    if (!mask.isSet())
        return value.number().toString();
    return mask.grouped ? value.number().toGroupedString(mask.decimals) : value.number().toString(mask.decimals);
}

} // namespace nv
