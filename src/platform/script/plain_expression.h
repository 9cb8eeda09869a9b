#pragma once

#include "platform/script/script_host.h"

#include <functional>

namespace nv {

/// An expression made of the forms that layouts use most, as `sex == 1 ? "男" : "女"` or `clsdate ? "結案" : ""`:
/// names, texts in quotes, whole and decimal numbers, `true` and `false`, `==`, `!=`, `===`, `!==`, `<`, `<=`, `>`,
/// `>=`, `!`, `&&`, `||`, `? :` and parentheses. It is worked out as JavaScript works it out, without the engine,
/// wherever the values leave no doubt of that: a comparison of a text with a number, or of dates, and a result that
/// is a fraction or a date are left to the engine, and so is a name that is not a variable.
struct Expression::Plain {
    struct Node;

    /// Nothing when `text` is not of these forms.
    static std::shared_ptr<const Plain> parse(const QString& text);
    /// Nothing where the engine must work it out. `variable` gives a name's value, or nothing.
    std::optional<Value> valueBy(const std::function<std::optional<Value>(const QString&)>& variable) const;

    std::shared_ptr<const Node> root;
};

} // namespace nv
