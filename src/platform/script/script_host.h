#pragma once

#include "platform/script/script_value.h"
#include "platform/values/error.h"

#include <chrono>
#include <map>

class QJSValue;

namespace nv {

class Row;
class ScriptEngine;
class ScriptNames;

/// A program or an expression is not well formed, failed or was stopped. Its message names the file and the line.
class ScriptError : public Error {
public:
    ScriptError(const QString& file, int line, const QString& reason);

    QString file; ///< For an expression, its text.
    int line;     ///< From 1; 0 for an expression and for a program that was stopped.
    QString reason;
};

/// The names that one run has of its own, looked up in the order of these members.
struct ScriptScope {
    const Row* row = nullptr;           ///< Its fields, to read only.
    std::map<QString, Value> variables; ///< What the program assigns to them is here afterwards.
    std::map<QString, Scriptable*> objects;
    Scriptable* names = nullptr; ///< Its members, properties and methods, as bare names.
};

/// Prepared once by ScriptHost::compile() and evaluated many times. It does not outlive its host.
class Expression {
public:
    const QString& text() const { return text_; }
    /// A bare name, or a plain expression that is worked out without the engine where its values allow: working it
    /// out again costs less than keeping what it came to.
    bool isPlain() const { return !name_.isEmpty() || plain_; }

    struct Plain;

private:
    friend class ScriptHost;
    QString text_;
    QString name_; ///< In lower case, when the expression is one bare name: that needs no engine and stays exact.
    /// Names, literals, comparisons, `!`, `&&`, `||` and `? :`, which are worked out without the engine where their
    /// values leave no doubt of what JavaScript would make of them.
    std::shared_ptr<const Plain> plain_;
    /// Made the first time the engine is needed, and shared by the copies.
    std::shared_ptr<std::shared_ptr<QJSValue>> function_;
};

/// Runs site programs and the expressions of layouts, which are JavaScript. They reach only what is defined here.
///
/// A name is looked up in the program's own declarations, JavaScript's globals, the scope of this run, those of the
/// runs that called it, and then the definitions. All but the first two are found in any case. Runs may nest. The
/// engine starts with the first run that needs it.
class ScriptHost {
public:
    ScriptHost();
    ~ScriptHost();

    /// `host.define("capprice", [](const Arguments& given) { return capprice(given.number(0)); });`
    void define(const QString& name, Procedure procedure);
    /// Without `write`, assigning to it is an error.
    void defineVariable(const QString& name, std::function<ScriptValue()> read,
                        std::function<void(const Value&)> write = {});
    /// For names that come and go: the members, properties and methods of `names`, which outlives the host.
    void defineNames(Scriptable& names);
    /// The names given to define(), in lower case.
    QStringList procedureNames() const;

    /// Runs a program and gives the value that it returns. `file` is its name in messages. Throws ScriptError.
    ScriptValue run(const QString& source, const QString& file, ScriptScope& scope);
    /// Runs one command; when that is an expression, gives its value. Throws ScriptError.
    ScriptValue runCommand(const QString& command, ScriptScope& scope);
    /// The first syntax error of a program. Nothing of it is run.
    std::optional<ScriptError> check(const QString& source, const QString& file);

    /// Throws ScriptError when `text` is not an expression.
    Expression compile(const QString& text);
    /// Throws ScriptError.
    Value evaluate(const Expression& expression, ScriptScope& scope);
    /// Whether a run or an expression has needed the engine yet.
    bool hasStarted() const { return engine_ != nullptr; }

    /// For a procedure that reads a variable of its caller; nothing when the running programs have none of the name.
    std::optional<Value> variable(const QString& name) const;
    /// For one that leaves a result in such a variable. False when there is none to write.
    bool setVariable(const QString& name, const Value& value);
    /// For one that acts on an object of its caller; null when there is none of the name.
    Scriptable* object(const QString& name) const;
    /// For one that builds on another that was given to define().
    ScriptValue call(const QString& name, const Arguments& arguments);

    /// A run that has computed for this long is taken to be endless and is stopped; half a minute unless set. Time
    /// within procedures and objects, such as a message box that waits for its answer, does not count.
    void setTimeLimit(std::chrono::milliseconds limit) { timeLimit_ = limit; }

private:
    ScriptEngine& engine();
    Value fromEngine(const QJSValue& function, const Expression& expression);

    std::unique_ptr<ScriptNames> names_;
    std::unique_ptr<ScriptEngine> engine_;
    std::chrono::milliseconds timeLimit_ = std::chrono::seconds(30);
};

} // namespace nv
