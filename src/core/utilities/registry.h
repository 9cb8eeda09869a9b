#pragma once

#include <QString>

namespace nv {

/// Writes ("WRITE"), deletes ("DEL") or else reads a text among the user's own settings on this computer. `item` is
/// a root, keys and a name, as in `HKCU\Software\Shop\Till`, in any case; with a backslash at its end it is a key.
/// Answers "WRITE_OK", "DEL_OK", the text read, or "Error_Reg!".
QString sysReg(const QString& action, const QString& item, const QString& value);

} // namespace nv
