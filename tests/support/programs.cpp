#include "support/programs.h"

#include <QCoreApplication>
#include <QProcess>
#include <gtest/gtest.h>

namespace nv::test {

QString outputOf(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    const bool succeeded =
        process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    EXPECT_TRUE(succeeded) << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString python(const QString& source, const QStringList& arguments) {
    return outputOf("/usr/bin/python3", QStringList{"-X", "utf8", "-c", source} + arguments);
}

QString builtProgram(const QString& name) {
    return QCoreApplication::applicationDirPath() + '/' + name;
}

} // namespace nv::test
