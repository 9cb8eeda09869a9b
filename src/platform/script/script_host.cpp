/*
 * Chooses how a program or an expression is worked out and keeps the scopes of nested runs. run()
 * and evaluate() push their scope through Entered, so that name lookups see it until they return.
 * An expression is tried as a variable, then as a plain form, and goes to the engine last, which
 * is started on first use. Objects made for programs are released when the outermost scope is
 * left.
 */
#include "platform/script/script_host.h"

#include "platform/script/plain_expression.h"
#include "platform/script/script_engine.h"

#include <QRegularExpression>

namespace nv {
namespace {

QString placeOf(const QString& file, int line) {
    return line > 0 ? QString("%1 第 %2 行").arg(file, QString::number(line)) : file;
}

bool isBareName(const QString& text) {
    // Words such as `true` match as well. When no variable has that name, evaluate() hands them to
    // the engine.
    static const QRegularExpression name("^[A-Za-z_][A-Za-z0-9_]*$");
    return name.match(text).hasMatch();
}

/// Makes a scope the innermost for the length of a run.
class Entered {
public:
    // The engine is held by reference to its pointer because it may not exist yet and may be
    // started during this very run.
    Entered(ScriptNames& names, ScriptScope& scope, const std::unique_ptr<ScriptEngine>& engine)
        : names_(names), engine_(engine) {
        names_.scopes.push_back(&scope);
    }
    ~Entered() {
        names_.scopes.pop_back();
        // Programs further out may still hold objects that an inner run made, so the release waits
        // for the last scope.
        if (names_.scopes.empty() && engine_)
            engine_->releaseObjects();
    }

private:
    ScriptNames& names_;
    const std::unique_ptr<ScriptEngine>& engine_;
};

/// An object that was made for a run may end with it, so none is handed to the run's caller.
ScriptValue withoutObjects(const ScriptValue& result) {
    // An object becomes a value that is not given. Within a list it keeps its place, so the other
    // items do not move.
    if (!result.isList())
        return result.isValue() ? result : ScriptValue();
    ScriptValue::List items = result.items();
    std::ranges::transform(items, items.begin(), withoutObjects);
    return items;
}

} // namespace

ScriptError::ScriptError(const QString& file, int line, const QString& reason)
    : Error(placeOf(file, line) + ": " + reason), file(file), line(line), reason(reason) {}

ScriptHost::ScriptHost() : names_(std::make_unique<ScriptNames>()) {}

ScriptHost::~ScriptHost() = default;

ScriptEngine& ScriptHost::engine() {
    if (!engine_) {
        // In Qt 6.4, machine code that is interrupted within a proxy's handler returns garbage, and the process dies.
        // The interpreter stops cleanly.
        qputenv("QV4_FORCE_INTERPRETER", "1");
        engine_ = std::make_unique<ScriptEngine>(*names_);
    }
    return *engine_;
}

void ScriptHost::define(const QString& name, Procedure procedure) {
    // Lookups use lower case, so the key must too. Defining a name again replaces the earlier one.
    names_->procedures[name.toLower()] = std::move(procedure);
}

void ScriptHost::defineVariable(const QString& name, std::function<ScriptValue()> read,
                                std::function<void(const Value&)> write) {
    names_->variables[name.toLower()] = {std::move(read), std::move(write)};
}

void ScriptHost::defineNames(Scriptable& names) {
    names_->sources.push_back(&names);
}

QStringList ScriptHost::procedureNames() const {
    QStringList names;
    for (const auto& [name, procedure] : names_->procedures)
        names << name;
    return names;
}

ScriptValue ScriptHost::run(const QString& source, const QString& file, ScriptScope& scope) {
    // Entered is destroyed after the result has been stripped of objects, so their release cannot
    // affect what is returned.
    const Entered entered(*names_, scope, engine_);
    return withoutObjects(engine().run(source, file, timeLimit_));
}

ScriptValue ScriptHost::runCommand(const QString& command, ScriptScope& scope) {
    QString expression = command.trimmed();
    // A closing semicolon would be a syntax error within the parentheses added below.
    if (expression.endsWith(';'))
        expression.chop(1);
    const QString returning = "return (" + expression + "\n)";
    try {
        // `total + 1;` compiles as `return (total + 1)` and gives its value. `if (a) b();` does
        // not, so it runs as it stands and gives nothing back unless it returns something itself.
        return run(check(returning, command) ? command : returning, command, scope);
    } catch (const ScriptError& error) {
        throw ScriptError(command, 0, error.reason);
    }
}

std::optional<ScriptError> ScriptHost::check(const QString& source, const QString& file) {
    return engine().check(source, file);
}

Expression ScriptHost::compile(const QString& text) {
    Expression expression;
    expression.text_ = text.trimmed();
    // The outer pointer is made here so that copies share one slot, even when the function is put
    // into it later.
    expression.function_ = std::make_shared<std::shared_ptr<QJSValue>>();
    // Neither a bare name nor a plain form starts the engine. Other text is compiled at once, so
    // its syntax errors are thrown here and not at the first evaluation.
    if (isBareName(expression.text_))
        expression.name_ = expression.text_.toLower();
    else if (!(expression.plain_ = Expression::Plain::parse(expression.text_)))
        *expression.function_ = std::make_shared<QJSValue>(engine().compile(expression.text_));
    return expression;
}

Value ScriptHost::evaluate(const Expression& expression, ScriptScope& scope) {
    const Entered entered(*names_, scope, engine_);
    // A variable's value is returned as it is, without a detour through a JavaScript number that
    // could cost digits. A name that stands for an object, a procedure or nothing goes on to the
    // engine.
    if (!expression.name_.isEmpty())
        if (const auto value = variable(expression.name_))
            return *value;
    if (expression.plain_)
        if (const auto value = expression.plain_->valueBy([this](const QString& name) { return variable(name); }))
            return *value;
    std::shared_ptr<QJSValue>& compiled = *expression.function_;
    // Reached when a bare name or plain form needs the engine after all; compiled once, then kept
    // for later evaluations and for copies.
    if (!compiled)
        compiled = std::make_shared<QJSValue>(engine().compile(expression.text_));
    return fromEngine(*compiled, expression);
}

Value ScriptHost::fromEngine(const QJSValue& function, const Expression& expression) {
    const ScriptValue result = engine().evaluate(function, expression.text_, timeLimit_);
    // A result that is not given passes and becomes a default Value, whereas objects and lists are
    // refused.
    if (result.isGiven() && !result.isValue())
        throw ScriptError(expression.text_, 0, "結果須為文字、數字、日期或邏輯值");
    return result.value();
}

std::optional<Value> ScriptHost::variable(const QString& name) const {
    const auto meaning = names_->find(name.toLower());
    // Procedures, objects and lists count as no variable.
    if (!meaning || !meaning->value.isValue())
        return std::nullopt;
    return meaning->value.value();
}

Scriptable* ScriptHost::object(const QString& name) const {
    const auto meaning = names_->find(name.toLower());
    return meaning ? meaning->value.object() : nullptr;
}

ScriptValue ScriptHost::call(const QString& name, const Arguments& arguments) {
    // The name must have been given to define(); at() throws std::out_of_range otherwise.
    return names_->procedures.at(name.toLower())(arguments);
}

bool ScriptHost::setVariable(const QString& name, const Value& value) {
    return names_->assign(name.toLower(), value);
}

} // namespace nv
