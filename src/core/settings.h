#pragma once

#include "core/setting_table.h"
#include "platform/values/value.h"

namespace nv {

/// The parameter strings and the other public variables that the settings file keeps.
class Settings {
public:
    bool isOn(const Setting& setting) const;
    /// Without trailing blanks.
    QString text(const Setting& setting) const;
    /// The number with which the text begins, or 0. An option group stores its choice counted from 0.
    int number(const Setting& setting) const;
    /// Cut or filled with blanks to the setting's width. In memory only, until the settings are saved.
    void set(const Setting& setting, const QString& text);

    /// A public variable by its name, such as "_xformrgb" or "_xtitle"; empty text when there is none.
    Value variable(const QString& name) const;
    void setVariable(const QString& name, const Value& value);
};

} // namespace nv
