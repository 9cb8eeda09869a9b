#pragma once

#include "platform/values/value.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace nv {

/// An object that site programs can reach: `ooKey.ctmname.caption = "姓名"`. Names arrive in lower case.
class Scriptable {
public:
    Scriptable() = default;
    Scriptable(const Scriptable&) = delete;
    Scriptable& operator=(const Scriptable&) = delete;
    virtual ~Scriptable() = default;

    virtual Scriptable* member(const QString& /*name*/) { return nullptr; }
    virtual std::optional<Value> getProperty(const QString& /*name*/) { return std::nullopt; }
    /// False when there is no such property to write.
    virtual bool putProperty(const QString& /*name*/, const Value& /*value*/) { return false; }
    virtual bool hasMethod(const QString& /*name*/) { return false; }
    virtual Value callMethod(const QString& /*name*/, const Values& /*arguments*/) { return {}; }

    /// The object at a path of member names such as "form1.cmdmenu1", in any case; null when there is none.
    Scriptable* memberAt(const QString& path) {
        Scriptable* object = this;
        for (const QString& name : path.trimmed().toLower().split('.'))
            object = object ? object->member(name) : nullptr;
        return object;
    }

    /// Expires with the object, since a program may keep a reference past the end of a window.
    std::weak_ptr<void> lifetime() const { return alive_; }

private:
    std::shared_ptr<void> alive_ = std::make_shared<char>();
};

} // namespace nv
