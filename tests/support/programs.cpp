#include "support/programs.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <optional>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace nv::test {
namespace {

#ifdef _WIN32

// Under Wine, Debian's Python is a program of the machine beneath. Wine starts such a program but cannot wait for
// it through a process handle, so it is run through Wine's own spawn, its output going to files; and it knows paths
// as that machine does.

template <typename Function>
Function wineFunction(const wchar_t* module, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleW(module), name)));
}

std::optional<QString> unixPath(const QString& path) {
    using UnixName = char* (*)(const wchar_t*);
    static const auto unixName = wineFunction<UnixName>(L"kernel32", "wine_get_unix_file_name");
    const QString native = QDir::toNativeSeparators(path);
    char* name = unixName ? unixName(reinterpret_cast<const wchar_t*>(native.utf16())) : nullptr;
    if (!name)
        return std::nullopt;
    const QString converted = QString::fromUtf8(name);
    ::HeapFree(::GetProcessHeap(), 0, name);
    return converted;
}

QStringList asUnixPaths(QStringList arguments) {
    static const QRegularExpression windowsPath(R"(^[A-Za-z]:[/\\])");
    for (QString& argument : arguments)
        if (argument.contains(windowsPath))
            argument = unixPath(argument).value_or(argument);
    return arguments;
}

/// Runs a program of the machine beneath Wine; nothing when not under Wine.
std::optional<QString> outputUnderWine(const QString& program, const QStringList& arguments) {
    using Spawn = long (*)(char* const* argv, int wait);
    static const auto spawn = wineFunction<Spawn>(L"ntdll", "__wine_unix_spawnvp");
    // A program of ours is a path with its drive; one of the machine beneath, a Unix path or a bare name.
    if (!spawn || program.contains(':') || program.endsWith(".exe"))
        return std::nullopt;
    const QTemporaryDir folder;
    const QString output = folder.filePath("output");
    const QString errors = folder.filePath("errors");
    QList<QByteArray> words{"/bin/sh",
                            "-c",
                            R"(o=$1 e=$2; shift 2; exec "$@" >"$o" 2>"$e")",
                            "sh",
                            unixPath(output).value_or(output).toUtf8(),
                            unixPath(errors).value_or(errors).toUtf8(),
                            program.toUtf8()};
    for (const QString& argument : asUnixPaths(arguments))
        words << argument.toUtf8();
    std::vector<char*> argv;
    for (QByteArray& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const long status = spawn(argv.data(), 1);
    QFile outputFile(output);
    QFile errorFile(errors);
    outputFile.open(QIODevice::ReadOnly);
    errorFile.open(QIODevice::ReadOnly);
    EXPECT_EQ(status, 0) << program.toStdString() << ": " << errorFile.readAll().toStdString();
    return QString::fromUtf8(outputFile.readAll());
}

#else

std::optional<QString> outputUnderWine(const QString&, const QStringList&) {
    return std::nullopt;
}

std::optional<QString> unixPath(const QString& path) {
    return path;
}

#endif

} // namespace

QString outputOf(const QString& program, const QStringList& arguments) {
    if (const std::optional<QString> output = outputUnderWine(program, arguments))
        return *output;
    QProcess process;
    process.start(program, arguments);
    const bool succeeded =
        process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    EXPECT_TRUE(succeeded) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString hostPath(const QString& path) {
    return unixPath(path).value_or(path);
}

QString python(const QString& source, const QStringList& arguments) {
    return outputOf("/usr/bin/python3", QStringList{"-X", "utf8", "-c", source} + arguments);
}

QString builtProgram(const QString& name) {
    return QCoreApplication::applicationDirPath() + '/' + name;
}

} // namespace nv::test
