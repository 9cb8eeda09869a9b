#pragma once

#include <QString>

namespace nv::os {

struct Shortcut {
    QString name;
    QString program; ///< A path alone, without arguments.
    QString icon;
    QString workingFolder;
    QString description;
    QString hotKey; ///< Only some desktops honour it.
};

/// Writes a desktop entry into the user's desktop folder, in the place of any of the same name. Throws FileError.
void putOnDesktop(const Shortcut& shortcut);

} // namespace nv::os
