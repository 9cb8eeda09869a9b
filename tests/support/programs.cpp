#include "support/programs.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace nv::test {
namespace {

#ifdef _WIN32

/// Under Wine, Debian's Python is a program of the machine beneath, which knows paths as that machine does.
QStringList asUnixPaths(QStringList arguments) {
    using UnixName = char* (*)(const wchar_t*);
    static const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(L"kernel32"), "wine_get_unix_file_name")));
    static const QRegularExpression windowsPath(R"(^[A-Za-z]:[/\\])");
    if (!unixName)
        return arguments;
    for (QString& argument : arguments) {
        if (!argument.contains(windowsPath))
            continue;
        const QString native = QDir::toNativeSeparators(argument);
        if (char* name = unixName(reinterpret_cast<const wchar_t*>(native.utf16()))) {
            argument = QString::fromUtf8(name);
            ::HeapFree(::GetProcessHeap(), 0, name);
        }
    }
    return arguments;
}

#else

QStringList asUnixPaths(const QStringList& arguments) {
    return arguments;
}

#endif

} // namespace

QString outputOf(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    const bool succeeded =
        process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    EXPECT_TRUE(succeeded) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString python(const QString& source, const QStringList& arguments) {
    return outputOf("/usr/bin/python3", asUnixPaths(QStringList{"-X", "utf8", "-c", source} + arguments));
}

QString builtProgram(const QString& name) {
    return QCoreApplication::applicationDirPath() + '/' + name;
}

} // namespace nv::test
