#include "core/utilities/registry.h"

#include <QSettings>

#include <map>

namespace nv {
namespace {

constexpr auto failure = "Error_Reg!";

/// The full name of a root; empty for what is none.
QString rootNamed(const QString& name) {
    static const std::map<QString, QString> roots = {{"hkcu", "hkey_current_user"},
                                                     {"hklm", "hkey_local_machine"},
                                                     {"hkcr", "hkey_classes_root"},
                                                     {"hku", "hkey_users"},
                                                     {"hkcc", "hkey_current_config"}};
    for (const auto& [brief, full] : roots)
        if (name == brief || name == full)
            return full;
    return {};
}

} // namespace

QString sysReg(const QString& action, const QString& item, const QString& value) {
    QStringList names = item.trimmed().toLower().split('\\');
    names.first() = rootNamed(names.first());
    if (names.size() < 2 || names.first().isEmpty())
        return failure;
    // The mark keeps a value apart from a key of the same name; alone, it is the key's own value.
    const QString entry = '@' + names.takeLast();

    QSettings registry(QSettings::IniFormat, QSettings::UserScope, "Norvane", "registry");
    registry.setFallbacksEnabled(false);
    registry.beginGroup(names.join('/'));
    if (action == "WRITE") {
        registry.setValue(entry, value.trimmed());
    } else if (action == "DEL") {
        const bool isKey = entry == "@";
        if (isKey ? registry.allKeys().isEmpty() : !registry.contains(entry))
            return failure;
        registry.remove(isKey ? QString() : entry);
    } else {
        return registry.value(entry, failure).toString();
    }
    registry.sync();
    return registry.status() == QSettings::NoError ? action + "_OK" : failure;
}

} // namespace nv
