#pragma once

#include "core/rights.h"
#include "platform/store/cursor.h"

#include <any>
#include <map>

namespace nv {

class Desk;
class stdforms;

/// What a caller hands to a window.
struct Request {
    std::optional<Address> address; ///< The function whose rights apply; without one, all rights.
    Values arguments;
    Cursor* rows = nullptr; ///< Rows to list or edit. They outlive the window.
    std::any details;       ///< A struct that caller and window share, where plain arguments would not read well.
    stdforms* opener = nullptr;

    /// Empty text for an argument that was not given.
    Value argument(std::size_t index) const { return index < arguments.size() ? arguments[index] : Value(); }
};

/// Everything that a window's constructor is given.
struct Opening {
    Desk& desk;
    QString name;
    Request request;
};

/// Every window by its name, so that folders open each other's windows without including each other.
class Registry {
public:
    using Factory = std::function<std::unique_ptr<stdforms>(const Opening&)>;

    void add(const QString& name, Factory factory);

    /// `registry.add<cash>("cash")`. Further arguments, such as a descriptor, go to the constructor.
    template <class Form, class... Extra>
    void add(const QString& name, Extra... extra) {
        add(name, Factory([=](const Opening& opening) { return std::make_unique<Form>(opening, extra...); }));
    }

    /// Names are found whatever their case.
    bool contains(const QString& name) const { return factories_.contains(name.toLower()); }
    QStringList names() const;
    /// Throws Error when there is no such window.
    const Factory& factory(const QString& name) const;

private:
    std::map<QString, Factory> factories_;
};

} // namespace nv
