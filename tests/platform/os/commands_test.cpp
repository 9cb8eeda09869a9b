/*
 * Checks that running a command with a time limit reports failure when the command is absent or
 * hangs, and that a started command is left running when the wait for it ends.
 */
#include "platform/os/commands.h"
#include "support/systems.h"

#include <QTemporaryDir>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace nv::os {
namespace {

using namespace std::chrono_literals;

TEST(Commands, OneThatHangsOrIsAbsentHasFailed) {
    EXPECT_FALSE(feedCommand("/no/such/command", {}, "input", 60s));
    NV_LINUX_ONLY("the command that hangs is the Unix sleep");
    EXPECT_FALSE(feedCommand(findCommand("sleep").value(), {"600"}, "input", 20ms));
}

TEST(Commands, AStartedOneOutlivesTheWaitForIt) {
    NV_LINUX_ONLY("the command waited for is a shell script");
    const QTemporaryDir folder;
    // The shell gets the folder as $0. The entry go is made only after startCommand has returned,
    // so done can only come from a script that is still alive then.
    const QStringList untilTold{"-c", "cd \"$0\"; until [ -e go ]; do sleep 0.02; done; touch done", folder.path()};
    EXPECT_EQ(startCommand("/bin/sh", untilTold, 20ms), std::nullopt);
    QDir(folder.path()).mkdir("go");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(folder.filePath("done")); }, 30000));
}

} // namespace
} // namespace nv::os
