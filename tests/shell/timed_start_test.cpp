#include "support/office.h"
#include "support/programs.h"
#include "support/systems.h"
#include "support/test_server.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace nv::test {
namespace {

/// The start is timed by this mark: the program must reach its panel, say so once, and end without a question. On a
/// server it then says how many answers of the server it waited for.
TEST(TimedStart, WithTheMarkTheProgramSaysThatItsPanelIsPaintedAndEnds) {
    Office office;
    office.settings().turn(setting::firstRun, false);
    office.settings().save();
    QProcess program;
    program.setWorkingDirectory(office.folder());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("NV_QUIT_ON_PANEL", "1");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.start(builtProgram("nverp_qz"), QStringList{});
    ASSERT_TRUE(program.waitForFinished(60'000)) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QStringList said = QString::fromUtf8(program.readAllStandardOutput()).split(test::onWindows ? "\r\n" : "\n");
    ASSERT_FALSE(said.isEmpty());
    EXPECT_EQ(said.front(), "panel painted");
    if (onServer()) {
        ASSERT_EQ(said.size(), 3);
        EXPECT_TRUE(said[1].startsWith("round trips ")) << said[1].toStdString();
        EXPECT_GT(said[1].mid(12).toInt(), 0);
    } else {
        EXPECT_EQ(said.size(), 2);
    }
    EXPECT_EQ(said.back(), "");
}

} // namespace
} // namespace nv::test
