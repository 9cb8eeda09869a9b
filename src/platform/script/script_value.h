#pragma once

#include "platform/script/scriptable.h"

#include <functional>

namespace nv {

/// What passes between a program and a procedure: nothing, a value, an object or an array.
///
/// In a program the empty date is `null`, any other date is a `Date` at local midnight, and a number is a JavaScript
/// number. One that comes back is rounded to 15 digits and 8 decimals, so that 0.1 + 0.2 arrives as 0.3.
class ScriptValue {
public:
    using List = std::vector<ScriptValue>;

    /// `undefined`: the result of a procedure that has none, and an argument that was left out.
    ScriptValue() = default;
    template <std::convertible_to<Value> Plain>
    requires(!std::convertible_to<Plain, Scriptable*>) ScriptValue(Plain value) : held_(Value(std::move(value))) {}
    /// An object that lives elsewhere; no object is `null`.
    ScriptValue(Scriptable* object) : held_(Object{object, nullptr}) {}
    /// An object made for the program. It is kept until the outermost run ends.
    template <std::derived_from<Scriptable> Made>
    ScriptValue(std::shared_ptr<Made> object) : held_(Object{object.get(), object}) {}
    ScriptValue(List items) : held_(std::move(items)) {}
    ScriptValue(const Values& items) : held_(List(items.begin(), items.end())) {}

    bool isGiven() const { return held_.index() != 0; }
    bool isValue() const { return std::holds_alternative<Value>(held_); }
    bool isList() const { return std::holds_alternative<List>(held_); }

    /// Nothing gives empty text; an object or an array throws ValueError.
    Value value() const;
    /// Null when it is no object.
    Scriptable* object() const;
    std::shared_ptr<Scriptable> owner() const;
    /// The items of an array. Nothing gives none, and anything else gives itself alone.
    List items() const;
    Values values() const;

private:
    struct Object {
        Scriptable* object;
        std::shared_ptr<Scriptable> owner;
    };
    std::variant<std::monostate, Value, Object, List> held_;
};

/// The arguments of a call, counted from 0. One that was left out reads as empty.
class Arguments {
public:
    Arguments(ScriptValue::List items = {}) : items_(std::move(items)) {}

    int count() const { return static_cast<int>(items_.size()); }
    bool has(int index) const { return at(index).isGiven(); }
    const ScriptValue& at(int index) const;

    Value operator[](int index) const { return at(index).value(); }
    QString text(int index) const { return (*this)[index].text(); }
    Decimal number(int index) const { return (*this)[index].number(); }
    int integer(int index) const { return (*this)[index].integer(); }
    Date date(int index) const { return (*this)[index].date(); }
    bool flag(int index) const { return (*this)[index].flag(); }
    /// The arguments from `first` on.
    Values values(int first = 0) const;

private:
    ScriptValue::List items_;
};

/// An Error that it throws becomes an error of the program, at the line of the call. With no result: `return {};`.
using Procedure = std::function<ScriptValue(const Arguments&)>;

} // namespace nv
