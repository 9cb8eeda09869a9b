/*
 * Opens up the variant in a ScriptValue and gives Arguments tolerant access by index, so that
 * callers need not check the kind or count first.
 */
#include "platform/script/script_value.h"

#include "platform/values/error.h"

namespace nv {

Value ScriptValue::value() const {
    // What is not given reads as a default Value; objects and lists throw.
    if (!isGiven())
        return {};
    if (!isValue())
        throw ValueError("此處須為文字、數字、日期或邏輯值");
    return std::get<Value>(held_);
}

Scriptable* ScriptValue::object() const {
    const auto* held = std::get_if<Object>(&held_);
    return held ? held->object : nullptr;
}

std::shared_ptr<Scriptable> ScriptValue::owner() const {
    const auto* held = std::get_if<Object>(&held_);
    return held ? held->owner : nullptr;
}

ScriptValue::List ScriptValue::items() const {
    if (isList())
        return std::get<List>(held_);
    // A single value counts as a list of one.
    return isGiven() ? List(1, *this) : List();
}

Values ScriptValue::values() const {
    return Arguments(items()).values();
}

const ScriptValue& Arguments::at(int index) const {
    // Static, because a reference to it is returned for any index out of range.
    static const ScriptValue leftOut;
    return index >= 0 && index < count() ? items_[index] : leftOut;
}

Values Arguments::values(int first) const {
    Values values;
    for (int index = first; index < count(); ++index)
        values.push_back((*this)[index]);
    return values;
}

} // namespace nv
