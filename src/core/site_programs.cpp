#include "core/site_programs.h"

#include "core/scripting/program_run.h"
#include "platform/os/paths.h"
#include "platform/os/replace_file.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace nv {

std::optional<QString> findProgram(Station& station, const QString& name) {
    if (!os::isPlainFileName(name))
        return std::nullopt;
    return os::existingPath("prg/" + name.trimmed() + ".js", station.folder());
}

QString readProgram(const QString& path) {
    // The script engine holds many times a program's size, and an endless string literal would hold the station's
    // memory: a program beyond the bound is refused before it is read.
    if (QFileInfo(path).size() > longestProgram)
        throw FileError("程式檔太大", path, QString("不可超過 %1 KB").arg(longestProgram / 1024));
    const QByteArray bytes = os::readFile(path);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        throw FileError("程式檔須以 UTF-8 編碼存檔", path);
    return text;
}

void runProgram(Station& station, const QString& path, const ProgramContext& context) {
    ProgramRun run(station, context);
    run.host().run(readProgram(path), QDir(station.folder()).relativeFilePath(path), run.scope());
    run.areas().closeTables();
}

Value runCommand(Station& station, const QString& command, const ProgramContext& context) {
    ProgramRun run(station, context);
    const ScriptValue result = run.host().runCommand(command, run.scope());
    run.areas().closeTables();
    return result.isValue() ? result.value() : Value();
}

} // namespace nv
