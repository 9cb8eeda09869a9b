/*
 * Runs backup7 against folders that stand for drives and checks which files end up in the folder
 * of each weekday. A backup asks for consent, so backUp gives the answer before calling it. The
 * outcome is read from the messages and from the files, and reading the messages also clears them
 * for the next check. The failing cases must leave the earlier copy, or the office's own files, as
 * they were.
 */
#include "core/weekday_backup.h"

#include "support/office.h"
#include "support/programs.h"
#include "support/systems.h"

#include <QDir>
#include <QDirIterator>
#include <gmock/gmock.h>

namespace nv {
namespace {

using testing::ElementsAre;

struct WeekdayBackup : testing::Test {
    void SetUp() override {
        NV_LINUX_ONLY("the backup drives are folders in the working folder where there are no drive letters; on "
                      "Windows they are the machine's own, which a test must not fill");
    }

    test::Office office;
    const QString root = office.folder() + "/drives/c/NV_BACK/NV_QZV50";

    // Queues the Yes first, because the question is asked inside backup7. Without it the backup
    // stops.
    bool backUp() {
        office.answer(Answer::Yes);
        return backup7(office.station());
    }

    static QStringList filesIn(const QString& folder) {
        QStringList files;
        // Hidden files are listed too, so a leftover of an unfinished copy would show. The
        // iterator promises no order, hence the sorting.
        for (QDirIterator entries(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); entries.hasNext();)
            files << QDir(folder).relativeFilePath(entries.next());
        files.sort();
        return files;
    }
};

TEST_F(WeekdayBackup, ReplacesOneWeekdayByAnOfficeThatOpens) {
    office.add("ctm", {{"ctmno", "M00001"}});
    office.write("prg/old.js", "");
    office.write("rpt/rpctm.layout", "");
    office.write("data/rall1.dbf", "");
    office.settings().setSecret(Secret::SmsPassword, "secret");
    office.settings().save();
    EXPECT_TRUE(backUp());
    EXPECT_THAT(office.messages(), ElementsAre("備份目錄不存,產生備份目錄" + QDir::toNativeSeparators(root),
                                               "備份完成,請離開系統,重新進入!"));
    EXPECT_THAT(office.waitWindows(),
                testing::IsSupersetOf<QString>({"備份執行中請稍候......", "資料整理中>1--2--3--4--5--6--7--OK",
                                                "資料整理中>1>>2>>3>>4>>5>>6>>7>>OK"}));

    // The first backup, on Monday 16 June, still holds this file. It must be gone from folder 1
    // once that weekday is written again.
    QFile::remove(office.folder() + "/prg/old.js");
    office.add("ctm", {{"ctmno", "M00002"}});
    // The backup has to work while a second station has the same databases open.
    const test::Office colleague(office);
    // 22 June 2025 is a Sunday and goes to folder 7. The 23rd is a Monday and replaces folder 1.
    for (const int day : {22, 23}) {
        office.setClock({{2025, 6, day}, {18, 0}});
        EXPECT_TRUE(backUp());
    }
    for (const char* weekday : {"/1", "/7"})
        EXPECT_THAT(filesIn(root + weekday), ElementsAre("SYSINIT.OVL", "data/CR.sqlite", "data/ZV.sqlite",
                                                         "data/rall1.dbf", "rpt/rpctm.layout"));
    // Opening the copy as an office shows that its databases are usable and hold both customers.
    EXPECT_THAT(test::Office(root + "/1").column("ctm", "ctmno"), ElementsAre("M00001", "M00002"));
}

TEST_F(WeekdayBackup, AFailureLeavesLastWeeksCopy) {
    if (test::onServer())
        GTEST_SKIP() << "A server's databases are no files to damage.";
    ASSERT_TRUE(backUp());
    const QStringList lastWeek = filesIn(root);
    office.messages();
    // Spoils the last 20000 bytes and leaves the file's beginning intact, so the restart still
    // succeeds and the damage is met during the backup.
    test::python("import sys; f = open(sys.argv[1], 'r+b'); f.seek(-20000, 2); f.write(b'x' * 20000)",
                 {office.folder() + "/data/ZV.sqlite"});
    office.restart();
    office.write("rpt/new.layout", "");
    // backup7 returns true here as well. The failure shows in the message, and the new layout may
    // not appear in the copy.
    EXPECT_TRUE(backUp());
    EXPECT_TRUE(office.messages().join('|').startsWith(root + "資料被暫用或是檔案不存在"));
    EXPECT_EQ(filesIn(root), lastWeek);
}

TEST_F(WeekdayBackup, StopsEarlyWithoutADriveOrWithoutConsent) {
    // No answer is queued, so consent is missing and not even the folder is made.
    EXPECT_FALSE(backup7(office.station()));
    EXPECT_FALSE(QFile::exists(root));
    office.messages();
    // A drive that does not exist and an empty setting end with the same message, even with
    // consent.
    for (const char* drive : {"Q", ""}) {
        office.settings().setVariable("_xbkdisk", drive);
        EXPECT_FALSE(backUp());
        EXPECT_THAT(office.messages(), ElementsAre("設定備份磁碟不存在,請檢查設定"));
    }
}

TEST_F(WeekdayBackup, IsRefusedWhereItWouldReplaceTheOfficesOwnFiles) {
    office.add("ctm", {{"ctmno", "M00001"}});
    QDir(office.folder()).mkpath("drives/c/NV_BACK/NV_QZV50");
    // All seven weekdays lead back to the office itself, so the test does not depend on the day.
    // Replacing such a folder would delete the live databases.
    for (int weekday = 1; weekday <= 7; ++weekday)
        QFile::link(office.folder(), root + '/' + QString::number(weekday));
    QDir(office.folder()).mkpath("drives");
    // Drive D leads into the office's bak folder, so a target inside the office must be recognised
    // through a link too.
    QFile::link(office.folder() + "/bak", office.folder() + "/drives/d");
    for (const char* drive : {"C", "D"}) {
        SCOPED_TRACE(drive);
        office.settings().setVariable("_xbkdisk", drive);
        EXPECT_FALSE(backUp());
        const QStringList messages = office.messages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].endsWith("是系統自己的檔案,不可作為輸出檔,未作任何變更")) << messages[0].toStdString();
    }
    EXPECT_THAT(filesIn(office.folder() + "/bak"), testing::IsEmpty());
    office.restart();
    EXPECT_THAT(office.column("ctm", "ctmno"), ElementsAre("M00001"));
}

TEST_F(WeekdayBackup, ABlankFolderStaysInsideTheTree) {
    office.write("drives/d/1/letter.txt", "");
    office.settings().setVariable("_xbkdisk", "D");
    // A blank and a backslash name no folder, so the tree starts directly on the drive. The letter
    // in 1 shows that the weekday folder stays below NV_QZV50 and does not replace one of the
    // drive's own.
    office.settings().setVariable("_xbkdir", " \\");
    EXPECT_TRUE(backUp());
    QStringList files = filesIn(office.folder() + "/drives/d");
    // A test office on a server has saved its settings already, to name the server.
    if (test::onServer())
        files.removeOne("NV_QZV50/1/SYSINIT.OVL");
    EXPECT_THAT(files, ElementsAre("1/letter.txt", "NV_QZV50/1/data/CR.sqlite", "NV_QZV50/1/data/ZV.sqlite"));
}

} // namespace
} // namespace nv
