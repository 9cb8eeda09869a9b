#pragma once

#include <QString>
#include <QStringList>

namespace nv::os {

/// The file of this computer's own settings, which hold for every office and account on it, as against a working
/// folder's, which every station of the office reads: on Linux Norvane/norvane.ini in the system's folder of
/// settings (/etc/xdg), on Windows Norvane\norvane.ini in the common application data (C:\ProgramData).
QString machineSettingsFile();

/// The file systems that an administrator of this computer names local beyond the known ones, in `file` (the
/// machine's own when empty): `localFileSystems` in `[databases]`, kinds as the mount table writes them, apart by
/// commas or blanks.
QStringList localFileSystemsNamed(const QString& file = {});

} // namespace nv::os
