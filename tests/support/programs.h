#pragma once

#include <QStringList>

namespace nv::test {

/// Runs another program to its end and gives its output. The test fails when the program does.
QString outputOf(const QString& program, const QStringList& arguments);

/// Runs `source` in Debian's Python, which has the packaged DBF and workbook modules.
QString python(const QString& source, const QStringList& arguments = {});

/// The path under which the programs of this machine reach `path`: under Wine its Unix path, elsewhere itself.
QString hostPath(const QString& path);

/// The path of a program that is built beside the tests.
QString builtProgram(const QString& name);

} // namespace nv::test
