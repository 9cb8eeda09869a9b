#pragma once

// Opening a document in the program that the system gives its kind, where the system's own call for it is used.

#include <QString>

#include <optional>

namespace nv::os {

/// Opens the existing file `path` in its program, through the system's own call on Windows, and answers whether it
/// opened; a failure is logged with the path as it is, Chinese names and all. Nothing elsewhere, where the desktop's
/// services open it.
std::optional<bool> openInItsProgram(const QString& path);

} // namespace nv::os
