#pragma once

// The two halves of `chksysMark`, which tells what was changed in the numbered parameter strings.

#include <QString>

namespace nv {

class Station;

/// "_ysysmark" for string '1', "_ysysmark2" for '2', and so on.
QString shadowVariableOf(char string);

/// Copies the strings into their shadows.
void noteSettings(Station& station);
/// The positions that differ from the shadows, as "<參 >  31:0/1,". The places of passwords are left out. When the
/// settings ask for that, the result is shown as well.
QString reportSettingChanges(Station& station);

} // namespace nv
