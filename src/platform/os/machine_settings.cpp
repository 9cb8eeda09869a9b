#include "platform/os/machine_settings.h"

#include <QRegularExpression>
#include <QSettings>

namespace nv::os {

QString machineSettingsFile() {
    return QSettings(QSettings::IniFormat, QSettings::SystemScope, "Norvane", "norvane").fileName();
}

QStringList localFileSystemsNamed(const QString& file) {
    const QSettings settings(file.isEmpty() ? machineSettingsFile() : file, QSettings::IniFormat);
    // An unquoted list comes back as a list, split at its commas; blanks part kinds too.
    const QString named = settings.value("databases/localFileSystems").toStringList().join(',');
    return named.split(QRegularExpression("[,\\s]+"), Qt::SkipEmptyParts);
}

} // namespace nv::os
