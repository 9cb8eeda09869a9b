#include "classes/controls/shown_text.h"

namespace nv {

QString shownText(const Value& value, const Field* field, int decimals, DateFormat format) {
    if (value.kind() == Value::Kind::Date)
        return value.date().toString(format);
    if (value.kind() != Value::Kind::Number)
        return value.text();
    if (decimals >= 0)
        return value.number().toGroupedString(decimals);
    const QString plain = value.number().toString();
    const bool money = !field || (field->type == FieldType::Numeric && field->width >= 10);
    return money ? value.number().toGroupedString(static_cast<int>(plain.section('.', 1).size())) : plain;
}

} // namespace nv
