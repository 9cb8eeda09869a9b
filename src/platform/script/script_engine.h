#pragma once

#include "platform/script/script_names.h"
#include "platform/script/watchdog.h"

#include <QJSEngine>

#include <unordered_map>

namespace nv {

/// The JavaScript side of ScriptHost. Programs see the bare names and every object as a proxy that knows only a
/// handle and asks here each time, so nothing they keep can point to an object that is gone.
class ScriptEngine : public QObject {
    Q_OBJECT

public:
    explicit ScriptEngine(const ScriptNames& names);

    /// These throw ScriptError.
    ScriptValue run(const QString& source, const QString& file, Watchdog::Duration limit);
    QJSValue compile(const QString& expression);
    ScriptValue evaluate(const QJSValue& function, const QString& expression, Watchdog::Duration limit);

    std::optional<ScriptError> check(const QString& source, const QString& file);
    /// Lets go of the objects that were made for programs, and of the proxies of all that are gone.
    void releaseObjects();

    // The proxies' side. Handle 0 stands for the bare names.
    Q_INVOKABLE QJSValue has(int handle, const QString& name);
    Q_INVOKABLE QJSValue get(int handle, const QString& name);
    Q_INVOKABLE QJSValue set(int handle, const QString& name, const QJSValue& value);
    Q_INVOKABLE QJSValue call(int handle, const QString& name, const QJSValue& arguments);

private:
    struct Exposed {
        Scriptable* object;
        std::weak_ptr<void> lifetime;
        std::shared_ptr<Scriptable> owner;
        QJSValue proxy;
    };

    QJSValue serve(const std::function<QJSValue()>& request);
    std::optional<Meaning> find(int handle, const QString& name) const;
    Scriptable& objectOf(int handle) const;
    QJSValue expose(const ScriptValue& object);
    QJSValue toScript(const ScriptValue& value);
    QJSValue toScript(const Value& value);
    ScriptValue fromScript(const QJSValue& value, int depth = 0);
    ScriptValue resultOf(const QJSValue& value, const QString& file);

    const ScriptNames& names_;
    QJSEngine engine_;
    QJSValue support_;
    std::unordered_map<int, Exposed> exposed_;
    std::unordered_map<Scriptable*, int> handles_;
    int lastHandle_ = 0;
    Watchdog watchdog_;
};

} // namespace nv
