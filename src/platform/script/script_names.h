#pragma once

#include "platform/script/script_host.h"

namespace nv {

/// What a name stands for at the moment: something to call, or else something to read.
struct Meaning {
    ScriptValue value;
    Procedure procedure;
    std::function<bool(const Value&)> write; ///< Absent, or answering false, for what cannot be assigned.
};

std::optional<Meaning> meaningIn(Scriptable& object, const QString& name);

/// The bare names that programs see: the definitions, and the scopes of the runs under way. All are in lower case.
class ScriptNames {
public:
    struct Variable {
        std::function<ScriptValue()> read;
        std::function<void(const Value&)> write;
    };

    std::optional<Meaning> find(const QString& name) const;
    bool assign(const QString& name, const Value& value) const;

    std::map<QString, Procedure> procedures;
    std::map<QString, Variable> variables;
    std::vector<Scriptable*> sources;
    std::vector<ScriptScope*> scopes; ///< The innermost run is the last.
};

} // namespace nv
