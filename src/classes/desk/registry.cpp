/*
 * Keeps each window's factory under its name in lower case, so that lookups ignore case and two
 * names that differ only in case clash. Both a clash and an unknown name throw Error.
 */
#include "classes/desk/registry.h"

#include "platform/values/error.h"

namespace nv {

void Registry::add(const QString& name, Factory factory) {
    if (!factories_.emplace(name.toLower(), std::move(factory)).second)
        throw Error("視窗名稱重複:" + name);
}

// In lower case and sorted, as the map holds them.
QStringList Registry::names() const {
    QStringList names;
    for (const auto& [name, factory] : factories_)
        names << name;
    return names;
}

const Registry::Factory& Registry::factory(const QString& name) const {
    const auto found = factories_.find(name.toLower());
    if (found == factories_.end())
        throw Error("找不到視窗:" + name);
    return found->second;
}

} // namespace nv
