/*
 * Presses the panel's backup button twice in one office. The first press comes while two forms are
 * in their new mode and must be refused, with no folder made and the typed name intact; the
 * second, once both are aborted, must write the copy and close the desk. Each answer is set before
 * its press, because the outcome is checked as soon as the press returns.
 */
#include "support/clerk.h"
#include "support/systems.h"

#include <QDir>
#include <gmock/gmock.h>

namespace nv::test {
namespace {

using testing::ElementsAre;

TEST(PanelBackup, RefusesWhileAFormHoldsTypedEntriesAndNamesItThenBacksUpAndEnds) {
    NV_LINUX_ONLY("the backup drive is a folder in the working folder where there are no drive letters; on Windows "
                  "it is the machine's own, which a test must not fill");
    Office office;
    Clerk clerk(office);
    const QString tree = office.folder() + "/drives/c/NV_BACK";
    auto panel = clerk.open("funqzctm");
    // Both lie beside the panel, which stays usable.
    auto prospect = clerk.open("ctmp").press("newbtn").type("ctmname", "王小明").key(Qt::Key_Tab);
    // Nothing is typed here: newbtn alone is enough for this form to be named in the refusal.
    auto ceremony = clerk.open("mpack").press("newbtn");
    clerk.perform([&] { clerk.desk().show(); });

    office.answer(Answer::Yes);
    panel.press("backup");
    EXPECT_THAT(office.messages(),
                ElementsAre("「潛在客戶管理系統」「紅白禮儀建立系統」尚未存檔,請先存檔或還原後再執行備份"));
    EXPECT_TRUE(clerk.desk().isVisible()) << "the program goes on";
    EXPECT_FALSE(QDir(tree).exists());
    EXPECT_EQ(prospect.text("ctmname"), "王小明");

    prospect.press("abortbtn");
    ceremony.press("abortbtn");
    office.messages();
    office.answer(Answer::Yes);
    panel.press("backup");
    EXPECT_THAT(office.messages(), testing::Contains("備份完成,請離開系統,重新進入!"));
    EXPECT_TRUE(QDir(tree).exists());
    EXPECT_FALSE(clerk.desk().isVisible());
}

} // namespace
} // namespace nv::test
