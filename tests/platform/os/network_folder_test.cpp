#include "platform/os/network_folder.h"
#include "platform/os/replace_file.h"
#include "support/systems.h"

#include <QDir>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <map>

namespace nv::os {
namespace {

TEST(NetworkFolders, AreToldByTheMountThatHoldsThem) {
    NV_LINUX_ONLY("the mount table is Linux's");
    const QTemporaryDir temporary;
    const QString root = QFileInfo(temporary.path()).canonicalFilePath();
    for (const char* folder : {"office/data", "office/local/data", "nfs share/data", "odd", "officer", "covered"})
        QDir().mkpath(root + '/' + folder);
    QFile::link(root + "/office", root + "/link");
    const QString table = root + "/mountinfo";
    const QString escapedRoot = QString(root).replace(' ', R"(\040)");
    replaceFile(table, QString(R"(22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw
30 22 0:40 / %1/office rw,relatime shared:2 - cifs //nas/office rw,vers=3.0,cache=strict
31 30 0:41 / %1/office/local rw shared:3 - tmpfs tmpfs rw
32 22 0:42 / %1/nfs\040share rw - nfs4 nas:/export rw,vers=4.2
33 22 0:43 / %1/odd rw,nobrl - fuse.storage storage rw
34 22 0:44 / %1/covered rw - cifs //nas/old rw
35 22 0:45 / %1/covered rw - ext4 /dev/sdb1 rw
)")
                           .arg(escapedRoot)
                           .toUtf8());

    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"office/data", "cifs"}, {"office/new/data", "cifs"}, // not made yet: judged by where it would be made
        {"link/data", "cifs"},   {"office/local/data", std::nullopt}, {"nfs share/data", "nfs4"},
        {"odd", "fuse.storage"}, {"officer", std::nullopt},           {"covered", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [folder, kind] : cases)
        EXPECT_EQ(networkFileSystemOf(root + '/' + folder, table), kind) << folder;

    EXPECT_EQ(networkFileSystemOf(root + "/office/data"), std::nullopt) << "the system's own table";
    EXPECT_EQ(networkFileSystemOf(root + "/office", root + "/no such table"), std::nullopt);
}

TEST(NetworkFolders, AUncPathNamesAServerAndAShare) {
    const std::pair<const char*, bool> cases[] = {
        {R"(\\nas\office\data)", true},
        {"//nas/office", true},
        {R"(\\?\UNC\nas\office)", true},
        {R"(\\?\C:\office)", false},
        {R"(C:\office)", false},
        {"/srv/office", false},
        {R"(\\nas)", false},
        {R"(\\\nas\x)", false},
        {R"(\\.\pipe\x)", false},
    };
    for (const auto& [path, unc] : cases)
        EXPECT_EQ(isUncPath(path), unc) << path;
}

// What the system tells is made up here: no test machine has a share, a junction and a subst drive to hand.
TEST(NetworkFolders, OnWindowsAFolderThatLeadsToAShareIsAShare) {
    const std::map<QString, QString> leadsTo{
        {R"(C:\office\data)", R"(\\?\C:\office\data)"},
        {R"(C:\junction\data)", R"(\\?\UNC\nas\office\data)"}, // a junction or symbolic link to the share
        {R"(C:\link\data)", R"(\\?\Z:\office\data)"},          // a symbolic link to a mapped drive
        {R"(S:\data)", R"(\\?\Z:\office\data)"},               // a subst drive of a folder on a mapped drive
        {R"(T:\data)", R"(\\?\UNC\nas\office\data)"},          // a subst drive of a share
        {R"(U:\data)", R"(\\?\C:\office\data)"},               // a subst drive of a local folder
        {R"(Z:\data)", R"(\\?\UNC\nas\office\data)"},
    };
    std::vector<QString> asked;
    const WindowsVolumes volumes{.finalPath =
                                     [&](const QString& path) {
                                         asked.push_back(path);
                                         const auto found = leadsTo.find(path);
                                         return found == leadsTo.end() ? std::optional<QString>() : found->second;
                                     },
                                 .isRemoteDrive = [](const QString& root) { return root == R"(Z:\)"; }};
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {R"(C:\office\data)", std::nullopt},
        {R"(C:\junction\data)", "UNC"},
        {R"(C:\link\data)", "遠端磁碟"},
        {R"(S:\data)", "遠端磁碟"},
        {R"(T:\data)", "UNC"},
        {R"(U:\data)", std::nullopt},
        {R"(z:\data)", "遠端磁碟"},
        {R"(\\nas\office\data)", "UNC"},
        {R"(C:\unknown\data)", std::nullopt}, // the system could not tell: the drive's own kind holds
    };
    for (const auto& [path, kind] : cases)
        EXPECT_EQ(windowsNetworkFileSystemOf(path, volumes), kind) << path;
    EXPECT_EQ(std::ranges::count(asked, R"(\\nas\office\data)"), 0) << "a UNC path is a share without asking";
}

// Under Wine, packaging/windows/test gives the prefix a drive N: that Wine reports as a network drive, and a folder
// on drive C that is a link to it, as a junction would be on Windows. Elsewhere there is no such drive to try.
TEST(NetworkFolders, OnWindowsALinkToANetworkDriveIsRefusedAsTheDriveIs) {
    const QString link = qEnvironmentVariable("NV_TEST_LINK_TO_NETWORK_DRIVE");
    if (!test::onWindows || link.isEmpty())
        GTEST_SKIP() << "no network drive and no link to it on this system";
    EXPECT_EQ(networkFileSystemOf(R"(N:\office\data)"), "遠端磁碟");
    EXPECT_EQ(networkFileSystemOf(link + R"(\office\data)"), "遠端磁碟");
    EXPECT_EQ(networkFileSystemOf(link + R"(\office\not made yet\data)"), "遠端磁碟");
    const QTemporaryDir local;
    EXPECT_EQ(networkFileSystemOf(local.path()), std::nullopt);
    const std::optional<QString> final = systemVolumes().finalPath(QDir::toNativeSeparators(local.path()));
    ASSERT_TRUE(final);
    EXPECT_EQ(final->toLower(),
              (R"(\\?\)" + QDir::toNativeSeparators(QFileInfo(local.path()).canonicalFilePath())).toLower());
}

} // namespace
} // namespace nv::os
