/*
 * Routes Qt's messages to standard error or to a log file through one message handler. The path
 * kept here chooses between them: empty means standard error.
 */
#include "platform/os/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#endif

namespace nv::os {
namespace {

QString logFile;

void writeLine(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const QByteArray line = qFormatLogMessage(type, context, message).toUtf8() + '\n';
    if (logFile.isEmpty()) {
        std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
        std::fflush(stderr);
        return;
    }
    // Opened for each line, so that the file is whole whenever the program ends, and several stations may share it.
    QFile file(logFile);
    // The folder is made only after a first open fails, then the open is tried again. If that
    // fails too, the line is dropped.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) && QDir().mkpath(QFileInfo(logFile).absolutePath()))
        static_cast<void>(file.open(QIODevice::WriteOnly | QIODevice::Append));
    if (file.isOpen())
        file.write(line);
}

} // namespace

bool hasStandardError() {
#ifdef _WIN32
    const HANDLE handle = ::GetStdHandle(STD_ERROR_HANDLE);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
#else
    return ::fcntl(2, F_GETFD) != -1;
#endif
}

void keepLog(const QString& file, bool toStandardError) {
    // Made absolute now, so a later change of the working directory does not move the log. It is
    // set before the handler that reads it is installed.
    logFile = toStandardError ? QString() : QFileInfo(file).absoluteFilePath();
    qInstallMessageHandler(writeLine);
}

} // namespace nv::os
