#pragma once

#include <QString>
#include <QStringList>

namespace nv {

/// What the command line `nverp_qz [FOLDER]` asks: to start in the office's working folder FOLDER, or else in the
/// current one.
struct CommandLine {
    QString folder; ///< The working folder, absolute; empty when the program is not to start.
    QString answer; ///< For --help, the usage; for an argument that is not known, the refusal and the usage.
    int status = 0; ///< The exit status when the program is not to start.
};

/// Reads the arguments that follow the program's name. A relative FOLDER is taken from `current`.
CommandLine commandLineOf(const QStringList& arguments, const QString& current);

} // namespace nv
