#pragma once

#include "platform/script/scriptable.h"
#include "platform/store/cursor.h"

#include <map>

namespace nv {

class Station;

/// What a site program sees besides the shared procedures and the public variables.
struct ProgramContext {
    std::map<QString, Scriptable*> objects; ///< Such as `ooKey`.
    std::map<QString, Value> variables;     ///< The caller's variables.
    std::vector<Cursor*> cursors;           ///< Open under their aliases; the first is the selected one.
};

/// The path of the program `name` (the file `<name>.js`) in the folder `prg`, found in any case; nothing when there
/// is none.
std::optional<QString> findProgram(Station& station, const QString& name);
/// The largest program file that is read, in bytes.
inline constexpr qint64 longestProgram = 1024 * 1024;

/// The text of a program file, which must be UTF-8 and at most `longestProgram` bytes. Throws Error.
QString readProgram(const QString& path);
/// Runs the program in the file `path`. A failure throws Error, whose message names the file and the line.
void runProgram(Station& station, const QString& path, const ProgramContext& context);
/// The same for one command or expression, giving its value.
Value runCommand(Station& station, const QString& command, const ProgramContext& context);

} // namespace nv
