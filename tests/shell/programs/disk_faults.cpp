// Tests of a working folder on a disk that fills up or turns read-only. They mount a small disk of their own, so
// they run in a mount namespace of their own: `unshare --mount disk-faults`, or with `--map-root-user` for a user
// other than root.

#include "platform/os/paths.h"
#include "platform/os/replace_file.h"
#include "platform/report/exports/exports.h"
#include "platform/report/laying_out.h"
#include "shell/rules/data_copies.h"
#include "shell/rules/database_upkeep.h"
#include "support/clerk.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/mount.h>

namespace nv::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::Eq;

/// A small disk of its own, mounted over a fresh folder.
class MountedDisk : public testing::Test {
protected:
    explicit MountedDisk(const char* size = "size=4m") {
        if (::mount("norvane-test", folder.path().toLocal8Bit(), "tmpfs", 0, size) != 0)
            throw std::runtime_error("cannot mount a disk; run in a mount namespace of its own");
    }
    ~MountedDisk() override { ::umount2(folder.path().toLocal8Bit(), MNT_DETACH); }

    /// Fills the disk to its last block, until the file goes.
    void fill() {
        filler_.setFileName(folder.filePath("filler"));
        ASSERT_TRUE(filler_.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler_.write(block) == block.size() && filler_.flush()) {
        }
    }
    void empty() {
        filler_.close();
        ASSERT_TRUE(QFile::remove(filler_.fileName()));
    }

    QTemporaryDir folder;

private:
    QFile filler_;
};

class DiskFaults : public MountedDisk {
    void SetUp() override {
        if (test::onServer())
            GTEST_SKIP() << "The faults of a disk that holds the databases as files.";
    }

protected:
    /// Adds a customer through the form, and tells whether the program reported a failure.
    bool failsToAdd(Clerk& clerk, const QString& name) {
        clerk.office().fakes().dialogs.shown.clear();
        auto form = clerk.open("ctm").press("newbtn").type("ctmname", name).key(Qt::Key_F3);
        const auto& shown = clerk.office().fakes().dialogs.shown;
        const bool failed = std::ranges::any_of(shown, [](const Message& message) {
            return message.icon == Message::Icon::Stop || message.text.contains("不成功");
        });
        if (form.isOpen())
            form.press("closebtn");
        return failed;
    }

    QStringList integrity(Office& office) {
        QStringList results;
        for (const Row& row : office.store().select("pragma integrity_check"))
            results << row.at(0).text();
        return results;
    }
};

TEST_F(DiskFaults, AFullDiskGivesAMessageAndLosesNothing) {
    Office office(folder.path());
    Clerk clerk(office);
    ASSERT_FALSE(failsToAdd(clerk, "甲"));

    fill();
    EXPECT_TRUE(failsToAdd(clerk, "乙"));
    EXPECT_THAT(office.column("ctm", "ctmname"), ElementsAre("甲"));

    empty();
    EXPECT_THAT(integrity(office), Each(Eq("ok")));
    EXPECT_FALSE(failsToAdd(clerk, "丙"));
    EXPECT_THAT(office.column("ctm", "ctmname"), ElementsAre("甲", "丙"));
}

TEST_F(DiskFaults, AReadOnlyFolderGivesAMessageAndLosesNothing) {
    {
        Office office(folder.path());
        Clerk clerk(office);
        ASSERT_FALSE(failsToAdd(clerk, "甲"));
    }
    ASSERT_EQ(::mount(nullptr, folder.path().toLocal8Bit(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    try {
        Office office(folder.path());
        Clerk clerk(office);
        EXPECT_TRUE(failsToAdd(clerk, "乙"));
    } catch (const Error& failure) {
        // The station cannot start, and says so.
        EXPECT_THAT(failure.message().toStdString(), testing::Not(testing::IsEmpty()));
    }
    ASSERT_EQ(::mount(nullptr, folder.path().toLocal8Bit(), nullptr, MS_REMOUNT, nullptr), 0);
    Office office(folder.path());
    EXPECT_THAT(office.column("ctm", "ctmname"), ElementsAre("甲"));
    EXPECT_THAT(integrity(office), Each(Eq("ok")));
}

using ExportsOnAFullDisk = MountedDisk;

TEST_F(ExportsOnAFullDisk, EveryKindSaysThatTheFileCouldNotBeWrittenForTheFullDiskAndLeavesNone) {
    const report::Document document = report::laidOut(report::chargesByMember, report::charges(20, 30));
    fill();
    using enum report::Format;
    for (const report::Format format : {Workbook, Rtf, Pdf, Html, Text, Rpd, RpdXml}) {
        SCOPED_TRACE(static_cast<int>(format));
        const QString path = folder.filePath("報表.out");
        try {
            report::exportDocument(document, format, path);
            ADD_FAILURE() << "written on a full disk";
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), "無法寫入檔案 " + os::shownPath(path) + " (磁碟已滿)");
        }
    }
    EXPECT_THAT(QDir(folder.path()).entryList(QDir::Files), ElementsAre("filler"));
}

/// A restore into a working folder whose disk is full, with the databases in it or on a server.
class RestoreOnAFullDisk : public MountedDisk {
protected:
    RestoreOnAFullDisk() : MountedDisk("size=24m") {}
};

TEST_F(RestoreOnAFullDisk, ChangesNothingAndSaysWhyThenRestoresWhenThereIsRoom) {
    Office office(folder.path());
    office.add("ctm", {{"ctmno", "OLD"}});
    office.settings().setVariable("_xtitle", "翠嶺商行");
    office.settings().save();
    backUpData(office.station(), {"data", "bak"});
    office.add("ctm", {{"ctmno", "NEW"}});
    office.settings().setVariable("_xtitle", "別家");
    office.settings().save();

    fill();
    try {
        restoreData(office.station(), {"bak", "data"});
        ADD_FAILURE() << "restored on a full disk";
    } catch (const Refusal& refusal) {
        EXPECT_THAT(refusal.message().toStdString(), testing::HasSubstr("資料庫還原失敗，未作任何變更"));
        EXPECT_THAT(refusal.message().toStdString(), testing::HasSubstr("無法"));
    }
    EXPECT_THAT(office.column("ctm", "ctmno"), ElementsAre("OLD", "NEW"));
    EXPECT_THAT(QDir(folder.filePath("bak")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), ElementsAre());
    empty();
    office.restart();
    EXPECT_EQ(office.settings().variable("_xtitle").text(), "別家");
    EXPECT_THAT(office.column("ctm", "ctmno"), ElementsAre("OLD", "NEW"));

    const QString kept = restoreData(office.station(), {"bak", "data"});
    EXPECT_THAT(office.column("ctm", "ctmno"), ElementsAre("OLD"));
    EXPECT_TRUE(QFileInfo(kept).isDir());
    office.restart();
    EXPECT_EQ(office.settings().variable("_xtitle").text(), "翠嶺商行");
}

/// A copy kept on another disk cannot be a second name of its file, so it is a copy of its own, whole or none.
using AnotherDisk = MountedDisk;

TEST_F(AnotherDisk, AFileKeptThereIsACopyOfItsOwnAndNoneAtAllWhereTheDiskIsFull) {
    const QTemporaryDir here;
    const QString original = QDir(here.path()).filePath("ZV.sqlite");
    const QByteArray content(1 << 20, 'a');
    os::replaceFile(original, content);
    os::keepCopy(original, folder.filePath("kept/ZV.sqlite"));
    os::replaceFile(original, "b");
    EXPECT_EQ(os::readFile(folder.filePath("kept/ZV.sqlite")), content);

    fill();
    EXPECT_THAT([&] { os::keepCopy(original, folder.filePath("kept/CR.sqlite")); },
                testing::ThrowsMessage<FileError>(testing::HasSubstr("磁碟已滿")));
    EXPECT_THAT(QDir(folder.filePath("kept")).entryList(QDir::Files), ElementsAre("ZV.sqlite"));
}

class UpdateOnAFullDisk : public MountedDisk {
protected:
    UpdateOnAFullDisk() : MountedDisk("size=24m") {}
};

TEST_F(UpdateOnAFullDisk, ChangesNothingAndKeepsNoCopyThenKeepsTheOldDataWhenThereIsRoom) {
    Office office(folder.path());
    office.add("ctm", {{"ctmno", "OLD"}});
    const auto datedCopies = [&] { return QDir(folder.filePath("bak")).entryList(QDir::Dirs | QDir::NoDotAndDotDot); };
    fill();
    EXPECT_THROW(updateStructure(office.station(), UpkeepField(office.store().folder())), Error);
    EXPECT_THAT(datedCopies(), ElementsAre());
    empty();
    office.restart();
    EXPECT_THAT(office.column("ctm", "ctmno"), ElementsAre("OLD"));

    ASSERT_TRUE(updateStructure(office.station(), UpkeepField(office.store().folder())));
    office.add("ctm", {{"ctmno", "NEW"}});
    ASSERT_EQ(datedCopies().size(), 1);
    Store kept(office.store().catalogue(), folder.filePath("bak/" + datedCopies()[0]));
    const Cursor rows = kept.select("SELECT ctmno FROM ctm");
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.at(0).text("ctmno"), "OLD");
}

/// The data folder mounted a second time is the same folder under a name that no spelling of a path leads back to:
/// neither a backup nor a station's copy of its data may take it for another, which would put the copy in place of
/// the databases in use.
TEST(SecondMount, TheDataFolderUnderAnotherNameIsRefusedAsABackupsTargetAndKeepsItsRows) {
    Office office;
    office.add("ctm", {{"ctmno", "M00001"}});
    const QString data = office.store().folder();
    const QTemporaryDir elsewhere;
    ASSERT_EQ(::mount(data.toLocal8Bit(), elsewhere.path().toLocal8Bit(), nullptr, MS_BIND, nullptr), 0);
    const auto unmounted = qScopeGuard([&] { ::umount2(elsewhere.path().toLocal8Bit(), MNT_DETACH); });
    ASSERT_TRUE(QFileInfo::exists(QDir(elsewhere.path()).filePath(QDir(data).entryList(QDir::Files).value(0))));

    EXPECT_THAT([&] { office.store().snapshot(elsewhere.path()); },
                testing::ThrowsMessage<StoreError>(testing::HasSubstr("不能備份到資料所在的資料夾")));
    EXPECT_THAT(
        [&] {
            backUpData(office.station(), {data, elsewhere.path()});
        },
        testing::ThrowsMessage<Refusal>(testing::HasSubstr("不可相同")));
    const QTemporaryDir other;
    EXPECT_THAT(
        [&] {
            backUpData(office.station(), {other.path(), elsewhere.path()});
        },
        testing::ThrowsMessage<Refusal>(testing::HasSubstr("資料庫所在的目錄")));
    office.restart();
    EXPECT_THAT(office.column("ctm", "ctmno"), ElementsAre("M00001"));
}

} // namespace
} // namespace nv::test
