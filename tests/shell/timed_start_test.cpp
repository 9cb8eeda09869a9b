#include "support/office.h"
#include "support/programs.h"
#include "support/systems.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace nv::test {
namespace {

/// The start is timed by this mark: the program must reach its panel, say so once, and end without a question.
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
    EXPECT_EQ(program.readAllStandardOutput(), test::onWindows ? "panel painted\r\n" : "panel painted\n");
}

} // namespace
} // namespace nv::test
