#pragma once

#include "platform/values/value.h"

#include <map>

namespace nv {

/// What the settings file holds. It is JSON, so that support staff can read it.
struct SettingsFile {
    std::map<QString, Value> variables;   ///< By their names in lower case.
    std::map<QString, QString> passwords; ///< Hashed or encrypted, never as typed.

    /// Throws Error when the file cannot be read or is damaged.
    static SettingsFile read(const QString& path);
    /// Writes aside and swaps in, so that no station ever reads half a file. Throws Error.
    void write(const QString& path) const;
};

} // namespace nv
