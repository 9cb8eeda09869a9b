#pragma once

#include <QString>

namespace nv::os {

/// Whether the program has a standard error that leads somewhere: a terminal, a file or a pipe. A windowed program
/// started from the Windows desktop has none.
bool hasStandardError();

/// Sends what the program writes for its log (Qt's messages and our warnings) to standard error when `toStandardError`,
/// else appends it to `file`, made with its folder at the first line, so that nothing is lost and no console opens.
void keepLog(const QString& file, bool toStandardError = hasStandardError());

} // namespace nv::os
