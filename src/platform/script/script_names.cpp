/*
 * Finds what a name stands for and how to assign to it. Scopes are searched from the innermost run
 * outwards, then procedures, variables and sources, and the first match hides the rest. assign()
 * uses the same search, so it writes to what a read would find. Writers and method calls refer to
 * the scope, variable or object behind them, so a Meaning is for immediate use and must not
 * outlive these.
 */
#include "platform/script/script_names.h"

#include "platform/store/row.h"

#include <ranges>

namespace nv {
namespace {

// Scope keys may be in any case, so map lookup would miss them and every key is compared. The
// pointer leads into the map itself.
template <typename Held>
Held* findInAnyCase(std::map<QString, Held>& entries, const QString& name) {
    for (auto& [key, held] : entries)
        if (key.size() == name.size() && key.compare(name, Qt::CaseInsensitive) == 0)
            return &held;
    return nullptr;
}

std::optional<Meaning> meaningIn(ScriptScope& scope, const QString& name) {
    // Without a writer, a field cannot be assigned, and it also keeps assignments from a variable
    // of the same name further on.
    if (scope.row && scope.row->has(name))
        return Meaning{(*scope.row)[name]};
    // The value is a copy, but the writer changes the scope's own entry, where the run's caller
    // finds it afterwards.
    if (Value* variable = findInAnyCase(scope.variables, name))
        return Meaning{.value = *variable, .write = [variable](const Value& value) {
                           *variable = value;
                           return true;
                       }};
    if (Scriptable** object = findInAnyCase(scope.objects, name))
        return Meaning{*object};
    return scope.names ? meaningIn(*scope.names, name) : std::nullopt;
}

Meaning meaningOf(const ScriptNames::Variable& variable) {
    Meaning meaning{variable.read()};
    // Left without a writer, the variable makes assign() answer false.
    if (variable.write)
        meaning.write = [&variable](const Value& value) {
            variable.write(value);
            return true;
        };
    return meaning;
}

} // namespace

// A member comes before a property, and a property before a method. putProperty() decides whether
// an assignment is accepted; a method offers none.
std::optional<Meaning> meaningIn(Scriptable& object, const QString& name) {
    const auto write = [&object, name](const Value& value) { return object.putProperty(name, value); };
    if (Scriptable* member = object.member(name))
        return Meaning{.value = member, .write = write};
    if (const auto property = object.getProperty(name))
        return Meaning{.value = *property, .write = write};
    if (!object.hasMethod(name))
        return std::nullopt;
    return Meaning{.procedure = [&object, name](const Arguments& given) -> ScriptValue {
        return object.callMethod(name, given.values());
    }};
}

std::optional<Meaning> ScriptNames::find(const QString& name) const {
    for (ScriptScope* scope : std::views::reverse(scopes))
        if (auto meaning = meaningIn(*scope, name))
            return meaning;
    // Refers to the stored procedure instead of copying it.
    if (const auto procedure = procedures.find(name); procedure != procedures.end())
        return Meaning{.procedure = std::cref(procedure->second)};
    if (const auto variable = variables.find(name); variable != variables.end())
        return meaningOf(variable->second);
    for (Scriptable* source : sources)
        if (auto meaning = meaningIn(*source, name))
            return meaning;
    return std::nullopt;
}

bool ScriptNames::assign(const QString& name, const Value& value) const {
    const auto meaning = find(name);
    return meaning && meaning->write && meaning->write(value);
}

} // namespace nv
