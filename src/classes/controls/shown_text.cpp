#include "classes/controls/shown_text.h"

namespace nv {

NumberMask NumberMask::of(const QString& picture) {
    const qsizetype point = picture.indexOf('.');
    return {static_cast<int>(point < 0 ? 0 : picture.size() - point - 1), picture.contains(',')};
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
