/*
 * Runs JavaScript in a QJSEngine and carries values between it and C++. run() and compile() check
 * the text, then wrap it so that its bare names go to a proxy. Each proxy calls back into has(),
 * get(), set() or call() with its handle, which find() resolves through names_ for 0 and through
 * exposed_ otherwise. toScript() and fromScript() convert what crosses. expose() hands out the
 * handles, and releaseObjects() must prune exposed_ and handles_ together, since each relies on
 * the other.
 */
#include "platform/script/script_engine.h"

#include <cmath>

namespace nv {
namespace {

// The list of standard names is taken before `__names` is added. For handle 0 a standard name is
// reported as absent, so `with` falls through to JavaScript's own global. The symbol handleKey is
// known only in here, which lets handleOf tell a proxy from a program's own object.
constexpr auto supportSource = R"js((function (host, global) {
    const handleKey = Symbol();
    const standard = Object.create(null);
    for (const name of Object.getOwnPropertyNames(global))
        standard[name] = true;

    function proxy(handle) {
        return new Proxy({}, {
            has: (_, name) => typeof name === "string" && !(handle === 0 && standard[name]) && host.has(handle, name),
            get: (_, name) => typeof name === "string" ? host.get(handle, name) : name === handleKey ? handle : undefined,
            set: (_, name, value) => host.set(handle, String(name), value),
        });
    }
    Object.defineProperty(global, "__names", {value: proxy(0)});

    return {
        proxy,
        handleOf: object => object[handleKey],
        procedure: (handle, name) => (...given) => host.call(handle, name, given),
        date(year, month, day) {
            // Where summer time began at midnight, that day starts an hour later.
            for (let hour = 0;; ++hour) {
                const date = new Date(2000, 0, 1, hour);
                date.setFullYear(year, month - 1, day);
                if (date.getDate() === day || hour === 12)
                    return date;
            }
        },
        dayOf: date => isNaN(date) ? 0 : date.getFullYear() * 10000 + (date.getMonth() + 1) * 100 + date.getDate(),
    };
}))js";

constexpr auto programName = "site-program";
constexpr auto stopped = "執行時間過久,已停止";
constexpr int deepestArray = 8;

/// The source stays on its own lines, and its declarations are its own.
QString asFunction(const QString& source) {
    // The function lets a program use `return` at its top level. The line break before the closing
    // brace keeps a `//` comment on the last line from swallowing it. The text gives the function
    // itself; run() appends "()" to call it.
    return "with (__names) (function () {" + source + "\n})";
}

int lastLine(const QString& source) {
    // A closing line break starts no further line: "a\nb\n" has two lines, as "a\nb" has.
    return static_cast<int>(QStringView(source).chopped(source.endsWith('\n')).count('\n')) + 1;
}

/// Each frame reads "function:line:column:file".
int lineInProgram(const QStringList& frames) {
    // Frames of the support code carry another file name and are passed over, so an error raised
    // within a proxy is placed at the program line that used it. "total:12:5:site-program" gives
    // 12.
    for (const QString& frame : frames)
        if (frame.endsWith(programName))
            return std::abs(frame.section(':', 1, 1).toInt());
    return 1;
}

QString reasonOf(const QJSValue& thrown) {
    // A plain Error, which is also what serve() raises, gives its bare message. Others, such as a
    // TypeError, keep their type in the text.
    const bool isOurs = thrown.isError() && thrown.errorType() == QJSValue::GenericError;
    return isOurs ? thrown.property("message").toString() : thrown.toString();
}

Decimal decimalOf(double number) {
    // Division by zero in a program arrives here as infinity or NaN, which no Decimal can stand
    // for.
    if (!std::isfinite(number))
        throw ValueError("計算結果不是有效的數字");
    if (number == std::trunc(number))
        return Decimal::fromDouble(number);
    // This would round to zero at eight places anyway.
    if (std::abs(number) < 1e-9)
        return {};
    // Fifteen significant digits drop the noise of binary fractions before the rounding: 0.1 + 0.2
    // arrives as 0.30000000000000004 and becomes 0.3.
    return Decimal::fromDouble(QString::number(number, 'g', 15).toDouble()).rounded(8);
}

} // namespace

// The watchdog's callback uses engine_. As watchdog_ is declared last, it is destroyed first,
// while the engine still exists.
ScriptEngine::ScriptEngine(const ScriptNames& names)
    : names_(names), watchdog_([this](bool interrupted) { engine_.setInterrupted(interrupted); }) {
    // This object has no parent, so without this the engine's garbage collector could take it as
    // its own and delete it.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    support_ = engine_.evaluate(supportSource, "support").call({engine_.newQObject(this), engine_.globalObject()});
}

ScriptValue ScriptEngine::run(const QString& source, const QString& file, Watchdog::Duration limit) {
    // Syntax errors are found before the clock starts, and with their own line number.
    if (const auto error = check(source, file))
        throw *error;
    const Watchdog::Run timed(watchdog_, limit);
    QStringList frames;
    const QJSValue result = engine_.evaluate(asFunction(source) + "()", programName, 1, &frames);
    // Asked before the frames, so that a stopped program is reported as stopped whatever result it
    // left behind.
    if (engine_.isInterrupted())
        throw ScriptError(file, 0, stopped);
    // A program may throw a value that is no Error, or return an Error, so the result cannot tell
    // failure from success; the frames can. The line is capped because the wrapper adds one after
    // the source.
    if (!frames.isEmpty())
        throw ScriptError(file, std::min(lineInProgram(frames), lastLine(source)), reasonOf(result));
    return resultOf(result, file);
}

std::optional<ScriptError> ScriptEngine::check(const QString& source, const QString& file) {
    // The whole text is compiled before its first statement runs, and that one ends it.
    const QJSValue result = engine_.evaluate("throw 0; " + asFunction(source), programName);
    // The thrown 0 is a number, so an Error here can only mean that the text did not compile. An
    // unclosed brace may be noticed on the wrapper's last line, hence the clamp below.
    if (!result.isError())
        return std::nullopt;
    const int line = std::clamp(result.property("lineNumber").toInt(), 1, lastLine(source));
    return ScriptError(file, line, result.toString());
}

// Gives a function to be called many times. Its body catches what the expression throws and
// returns it as an Error, wrapping other thrown values, because evaluate() has no stack frames to
// go by. `a) + (b` would pass within the parentheses of the body, but fails within the brackets.
QJSValue ScriptEngine::compile(const QString& expression) {
    const QString body =
        "try { return (" + expression + "\n); } catch (e) { return e instanceof Error ? e : new Error(e); }";
    // Within brackets too, so that no ")" in the text can close the one around it.
    for (const QString& source : {body, "[" + expression + "\n]"})
        if (const auto error = check(source, expression))
            throw ScriptError(expression, 0, error->reason);
    // Without "()" this gives the function uncalled. Its names are looked up anew at each call, so
    // it works with whatever scopes are current then.
    return engine_.evaluate(asFunction(body), "expression");
}

ScriptValue ScriptEngine::evaluate(const QJSValue& function, const QString& expression, Watchdog::Duration limit) {
    const Watchdog::Run timed(watchdog_, limit);
    const QJSValue result = function.call();
    if (engine_.isInterrupted())
        throw ScriptError(expression, 0, stopped);
    // An expression whose value is itself an Error counts as failed too.
    if (result.isError())
        throw ScriptError(expression, 0, reasonOf(result));
    return resultOf(result, expression);
}

// Conversion errors know no place in the program, so they are reported with the file alone.
ScriptValue ScriptEngine::resultOf(const QJSValue& value, const QString& file) {
    try {
        return fromScript(value);
    } catch (const Error& error) {
        throw ScriptError(file, 0, error.message());
    }
}

void ScriptEngine::releaseObjects() {
    // The order matters: dropping the owners first lets objects that nothing else holds expire,
    // then their entries go, then the handles that pointed to those entries. Objects still alive
    // elsewhere keep their handle and proxy.
    for (auto& [handle, exposed] : exposed_)
        exposed.owner.reset();
    std::erase_if(exposed_, [](const auto& entry) { return entry.second.lifetime.expired(); });
    std::erase_if(handles_, [this](const auto& entry) { return !exposed_.contains(entry.second); });
}

// The lookup also reads the value, so the read function of a defined variable runs here and again
// in get().
QJSValue ScriptEngine::has(int handle, const QString& name) {
    return serve([&] { return QJSValue(find(handle, name).has_value()); });
}

QJSValue ScriptEngine::get(int handle, const QString& name) {
    return serve([&] {
        const auto meaning = find(handle, name);
        // The program receives a function that holds just the handle and the name. call() looks
        // the procedure up again, so a function kept for later uses what the name means by then.
        if (meaning && meaning->procedure)
            return support_.property("procedure").call({handle, name});
        return meaning ? toScript(meaning->value) : QJSValue();
    });
}

QJSValue ScriptEngine::set(int handle, const QString& name, const QJSValue& value) {
    return serve([&] {
        // Undefined becomes a default Value; an array or an object is refused with an error.
        const Value given = fromScript(value).value();
        if (!(handle == 0 ? names_.assign(name.toLower(), given) : objectOf(handle).putProperty(name.toLower(), given)))
            throw Error("無法設定 " + name);
        // A proxy's set handler must answer true for the assignment to count as done.
        return QJSValue(true);
    });
}

QJSValue ScriptEngine::call(int handle, const QString& name, const QJSValue& arguments) {
    return serve([&] {
        // The arguments arrive as one array, so a call without any gives an empty list.
        const Arguments given = fromScript(arguments).items();
        const auto meaning = find(handle, name);
        if (!meaning || !meaning->procedure)
            throw Error("無法呼叫 " + name);
        return toScript(meaning->procedure(given));
    });
}

/// No C++ exception may pass through the engine's frames.
QJSValue ScriptEngine::serve(const std::function<QJSValue()>& request) {
    // Time spent in C++ does not count towards the program's limit.
    const Watchdog::Pause pause(watchdog_);
    try {
        return request();
    } catch (const std::exception& error) {
        // The program can catch this as an ordinary Error; if it does not, reasonOf() gets the
        // same message back.
        engine_.throwError(QString::fromUtf8(error.what()));
        return {};
    }
}

std::optional<Meaning> ScriptEngine::find(int handle, const QString& name) const {
    return handle == 0 ? names_.find(name.toLower()) : meaningIn(objectOf(handle), name.toLower());
}

Scriptable& ScriptEngine::objectOf(int handle) const {
    const auto found = exposed_.find(handle);
    // The lifetime must be tested before the bare pointer is followed. Handles are not reused, so
    // a stale one cannot reach a newer object.
    if (found == exposed_.end() || found->second.lifetime.expired())
        throw Error("此物件已不存在");
    return *found->second.object;
}

// A living object keeps one proxy, so two references to it compare equal with `===`. Handles start
// at 1, which makes 0 in a new map entry mean that none was given yet.
QJSValue ScriptEngine::expose(const ScriptValue& value) {
    Scriptable* object = value.object();
    if (!object)
        return QJSValue::NullValue;
    // A new object may lie at the address of one that is gone.
    int& handle = handles_[object];
    if (handle == 0 || exposed_.at(handle).lifetime.expired()) {
        handle = ++lastHandle_;
        exposed_[handle] = {object, object->lifetime(), nullptr, support_.property("proxy").call({handle})};
    }
    Exposed& exposed = exposed_.at(handle);
    // Keeps an object made for the program alive until releaseObjects(). A value without an owner
    // leaves an earlier one in place.
    if (value.owner())
        exposed.owner = value.owner();
    return exposed.proxy;
}

QJSValue ScriptEngine::toScript(const ScriptValue& value) {
    if (!value.isGiven())
        return {};
    if (value.isValue())
        return toScript(value.value());
    if (!value.isList())
        return expose(value);
    // The array is a copy; what a program changes in it does not reach the C++ list.
    QJSValue array = engine_.newArray();
    quint32 index = 0;
    for (const ScriptValue& item : value.items())
        array.setProperty(index++, toScript(item));
    return array;
}

QJSValue ScriptEngine::toScript(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Text:
        return value.text();
    case Value::Kind::Number:
        return value.number().toDouble();
    case Value::Kind::Logical:
        return value.flag();
    case Value::Kind::Date:
        break;
    }
    const Date date = value.date();
    // An empty date becomes null, and fromScript() turns null back into an empty date.
    if (date.isEmpty())
        return QJSValue::NullValue;
    return support_.property("date").call({date.year(), date.month(), date.day()});
}

ScriptValue ScriptEngine::fromScript(const QJSValue& value, int depth) {
    if (value.isUndefined())
        return {};
    if (value.isString())
        return value.toString();
    if (value.isNumber())
        return decimalOf(value.toNumber());
    if (value.isBool())
        return value.toBool();
    if (value.isNull())
        return Date();
    if (value.isDate()) {
        const int day = support_.property("dayOf").call({value}).toInt();
        // 20240229 splits into 2024, 2 and 29. An invalid date gives 0 and so an empty one.
        return day > 0 ? Date(day / 10000, day / 100 % 100, day % 100) : Date();
    }
    // Eight levels are accepted. A deeper array falls through to the error at the end, so one that
    // contains itself cannot recurse without end.
    if (value.isArray() && depth < deepestArray) {
        ScriptValue::List items;
        for (quint32 index = 0, count = value.property("length").toUInt(); index < count; ++index)
            items.push_back(fromScript(value.property(index), depth + 1));
        return items;
    }
    // Just the proxies answer with a number; a plain object or a function gives undefined and is
    // refused.
    if (const QJSValue handle = support_.property("handleOf").call({value}); handle.isNumber())
        return &objectOf(handle.toInt());
    throw ValueError("此處須為文字、數字、日期、邏輯值或陣列");
}

} // namespace nv
