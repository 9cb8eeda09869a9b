#include "platform/os/network_folder.h"
#include "platform/os/replace_file.h"
#include "support/systems.h"

#include <QDir>
#include <QTemporaryDir>
#include <gmock/gmock.h>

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

} // namespace
} // namespace nv::os
