#include "shell/start_up.h"
#include "support/clerk.h"
#include "support/programs.h"

#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

QStringList padsOf(const Desk& desk) {
    QStringList pads;
    for (const QAction* pad : desk.menuBar()->actions())
        pads << pad->text();
    return pads;
}

/// Starts the program in the clerk's desk, as the real one does; false when it is to end at once.
bool startUp(Clerk& clerk) {
    bool ready = false;
    clerk.perform([&] { ready = StartUp(clerk.desk()).run(); });
    return ready;
}

TEST(StartUp, TheFirstRunOffersTheChoiceAndTheNextStartOpensTheChosenPanel) {
    Office office;
    {
        Clerk clerk(office);
        clerk.perform([&] { EXPECT_FALSE(StartUp(clerk.desk()).run()); });
        clerk.window("qzchoice").press("members");
        EXPECT_THAT(office.messages(), ElementsAre("系統類別設定完成,請關閉本系統,重新進入"));
        EXPECT_THAT(padsOf(clerk.desk()), testing::IsEmpty());
    }
    office.restart();
    Clerk clerk(office);
    EXPECT_TRUE(startUp(clerk));
    EXPECT_THAT(padsOf(clerk.desk()),
                ElementsAre("客戶管理", "收支管理", "文件管理", "基本資料", "會員管理", "精靈模組", "系統維護"));
    EXPECT_TRUE(clerk.isOpen("funqzmeb"));
    EXPECT_FALSE(clerk.isOpen("funqzctm"));

    QMenu* maintenance = clerk.desk().menuBar()->actions().last()->menu();
    clerk.perform([&] { maintenance->actions().last()->trigger(); });
    EXPECT_FALSE(clerk.desk().isVisible());
}

TEST(StartUp, AGivenUpLoginBuildsAndSavesNothing) {
    Office office;
    office.settings().set(setting::firstRun, "0");
    office.settings().turn(setting::passwordChecking, true);
    office.settings().save();
    const QByteArray settings = office.read("sysinit.ovl").toUtf8();
    Clerk clerk(office);
    clerk.perform([&] { EXPECT_FALSE(StartUp(clerk.desk()).run()); });
    clerk.window("getpass").press("cancelbtn");
    EXPECT_THAT(padsOf(clerk.desk()), testing::IsEmpty());
    EXPECT_EQ(office.read("sysinit.ovl").toUtf8(), settings);
}

/// The real program, in a working folder of its own.
class RealProgram : public testing::Test {
protected:
    void start() {
        program.setWorkingDirectory(office.folder());
        program.start(builtProgram("nverp_qz"));
        ASSERT_TRUE(program.waitForStarted());
    }

    Office office;
    QProcess program;
};

TEST_F(RealProgram, TheExitOfTheChosenPanelEndsTheProgramWithStatusZero) {
    office.settings().set(setting::firstRun, "1");
    office.settings().set(setting::entryScreen, "1");
    office.settings().save();
    // The member panel's own adjustment program presses its exit: the program ends only if that panel opened.
    office.write("prg/Scr_funqzmeb.js", "ooKey.exit.click();");
    start();
    ASSERT_TRUE(program.waitForFinished(30'000)) << program.readAllStandardError().toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST(RealProgramAlone, InAnEmptyFolderBuildsTheDataAndWaitsForTheFirstRunChoice) {
    QTemporaryDir empty;
    QProcess program;
    program.setWorkingDirectory(empty.path());
    program.start(builtProgram("nverp_qz"));
    EXPECT_FALSE(program.waitForFinished(2000));
    EXPECT_TRUE(QFileInfo::exists(empty.filePath("data/ZV.sqlite")));
    program.kill();
    program.waitForFinished();
}

} // namespace
} // namespace nv::test
