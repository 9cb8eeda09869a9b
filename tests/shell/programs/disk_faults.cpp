// Tests of a working folder on a disk that fills up or turns read-only. They mount a small disk of their own, so
// they run in a mount namespace of their own: `unshare --map-root-user --mount disk-faults`.

#include "support/clerk.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/mount.h>

namespace nv::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::Eq;

class DiskFaults : public testing::Test {
    void SetUp() override {
        if (test::onServer())
            GTEST_SKIP() << "The faults of a disk that holds the databases as files.";
    }

protected:
    DiskFaults() {
        if (::mount("norvane-test", folder.path().toLocal8Bit(), "tmpfs", 0, "size=4m") != 0)
            throw std::runtime_error("cannot mount a disk; run in a mount namespace of its own");
    }
    ~DiskFaults() override { ::umount2(folder.path().toLocal8Bit(), MNT_DETACH); }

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

    QTemporaryDir folder;
};

TEST_F(DiskFaults, AFullDiskGivesAMessageAndLosesNothing) {
    Office office(folder.path());
    Clerk clerk(office);
    ASSERT_FALSE(failsToAdd(clerk, "甲"));

    QFile filler(folder.filePath("filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    EXPECT_TRUE(failsToAdd(clerk, "乙"));
    EXPECT_THAT(office.column("ctm", "ctmname"), ElementsAre("甲"));

    filler.close();
    ASSERT_TRUE(QFile::remove(filler.fileName()));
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

} // namespace
} // namespace nv::test
