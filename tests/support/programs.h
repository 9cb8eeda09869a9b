#pragma once

#include <QStringList>

namespace nv::test {

/// Runs another program to its end and gives its output. The test fails when the program does.
QString outputOf(const QString& program, const QStringList& arguments);

/// Runs `source` in Debian's Python, which has the packaged DBF and workbook modules.
QString python(const QString& source, const QStringList& arguments = {});

/// The path of a program that is built beside the tests.
QString builtProgram(const QString& name);

} // namespace nv::test
