/*
 * Checks how a folder is judged to be local or on a network: the answer is the kind of its file
 * system when it is not known to be local, and nullopt when it is. On Linux the tests write mount
 * tables of their own and pass their path, so no real share is needed. For Windows the answers of
 * the system are passed in as two functions, which lets those rules be tested anywhere. Further
 * kinds can be named as local, and localFileSystemsNamed reads such names from a settings file.
 */
#include "platform/os/machine_settings.h"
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
    // Mount points stand in the table with links resolved, so the root must be canonical too, or
    // no line would match where the temporary folder is reached through a link.
    const QString root = QFileInfo(temporary.path()).canonicalFilePath();
    for (const char* folder : {"office/data", "office/local/data", "nfs share/data", "odd", "officer", "covered"})
        QDir().mkpath(root + '/' + folder);
    QFile::link(root + "/office", root + "/link");
    const QString table = root + "/mountinfo";
    // The mount table writes a blank in a path as \040, since blanks separate its fields.
    const QString escapedRoot = QString(root).replace(' ', R"(\040)");
    // The mount point is the fifth field, and the kind, the source and the file system's options
    // follow the lone dash. The mounts are nested and stacked on purpose: local lies inside
    // office, and covered is mounted twice, where the later line hides the earlier one.
    replaceFile(table, QString(R"(22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw
30 22 0:40 / %1/office rw,relatime shared:2 - cifs //nas/office rw,vers=3.0,cache=strict
31 30 0:41 / %1/office/local rw shared:3 - tmpfs tmpfs rw
32 22 0:42 / %1/nfs\040share rw - nfs4 nas:/export rw,vers=4.2
33 22 0:43 / %1/odd rw,nobrl - ext4 /dev/sdc1 rw
34 22 0:44 / %1/covered rw - cifs //nas/old rw
35 22 0:45 / %1/covered rw - ext4 /dev/sdb1 rw
)")
                           .arg(escapedRoot)
                           .toUtf8());

    // The innermost mount decides, so office/local/data is on tmpfs although office is cifs. Names
    // are compared as whole parts of a path: officer does not lie in office. A link is followed
    // first, so link/data is judged as office/data. The mount odd is reported although it is ext4,
    // because of its option nobrl, under which byte-range locks stay on the machine.
    const std::pair<const char*, std::optional<QString>> cases[] = {
        {"office/data", "cifs"},   {"office/new/data", "cifs"}, // not made yet: judged by where it would be made
        {"link/data", "cifs"},     {"office/local/data", std::nullopt}, {"nfs share/data", "nfs4"}, {"odd", "ext4"},
        {"officer", std::nullopt}, {"covered", std::nullopt},           {"", std::nullopt},
    };
    for (const auto& [folder, kind] : cases)
        EXPECT_EQ(networkFileSystemOf(root + '/' + folder, table), kind) << folder;

    EXPECT_EQ(networkFileSystemOf(root + "/office/data"), std::nullopt) << "the system's own table";
    EXPECT_EQ(networkFileSystemOf(root + "/office", root + "/no such table"), std::nullopt)
        << "without a table, the system's own word on a local disk";
}

TEST(NetworkFolders, OnlyAKindKnownToBeLocalPasses) {
    NV_LINUX_ONLY("the mount table is Linux's");
    const QTemporaryDir temporary;
    const QString root = QFileInfo(temporary.path()).canonicalFilePath();
    const QString table = root + "/mountinfo";
    QDir().mkpath(root + "/share");
    struct Case {
        const char* kind;
        const char* source;
        const char* options;
        bool local;
    };
    // The kind alone does not settle it: fuseblk passes on /dev/sdb2 and is refused on /dev/nbd0.
    // A kind that is not on the list of local ones is refused even when its source looks like a
    // disk, as newfs on /dev/sde1 does.
    const Case cases[] = {
        {"ext4", "/dev/sda2", "rw", true},
        {"xfs", "/dev/nvme0n1p3", "rw", true},
        {"btrfs", "/dev/sda3", "rw,subvol=/office", true},
        {"zfs", "tank/office", "rw", true},
        {"bcachefs", "/dev/sdb", "rw", true},
        {"tmpfs", "tmpfs", "rw", true},
        {"vfat", "/dev/sdd1", "rw", true},
        {"exfat", "/dev/sdd1", "rw", true},
        {"ntfs3", "/dev/sdb2", "rw", true},
        {"fuseblk", "/dev/sdb2", "rw,user_id=0", true}, // a disk read through FUSE, such as NTFS
        {"fuse.smbnetfs", "smbnetfs", "rw,user_id=1000", false},
        {"fuse.sshfs", "nas:/office", "rw", false},
        {"fuse.rclone", "drive:", "rw", false},
        {"fuseblk", "/dev/nbd0", "rw", false}, // a block device served over the network
        {"9p", "office", "rw,trans=virtio", false},
        {"virtiofs", "office", "rw", false},
        {"cifs", "//nas/office", "rw,vers=3.0", false},
        {"nfs", "nas:/export", "rw", false},
        {"davfs", "https://nas/office", "rw", false},
        {"newfs", "/dev/sde1", "rw", false}, // a kind nobody knows is not known to be local
    };
    for (const Case& at : cases) {
        // The table is rewritten for each case with the same mount point, so only the kind, source
        // and options can change the answer.
        replaceFile(table, QString("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                   "30 22 0:40 / %1/share rw,relatime - %2 %3 %4\n")
                               .arg(root, at.kind, at.source, at.options)
                               .toUtf8());
        EXPECT_EQ(networkFileSystemOf(root + "/share/data", table),
                  at.local ? std::nullopt : std::optional<QString>(at.kind))
            << at.kind << ' ' << at.source;
    }

    replaceFile(table, QString("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                               "30 22 0:40 / %1/share rw - newfs /dev/sde1 rw\n")
                           .arg(root)
                           .toUtf8());
    // The third argument adds kinds that count as local. It must name the very kind: lustre does
    // not let newfs pass.
    EXPECT_EQ(networkFileSystemOf(root + "/share", table, {"lustre", "newfs"}), std::nullopt)
        << "named local on this machine";
    EXPECT_EQ(networkFileSystemOf(root + "/share", table, {"lustre"}), "newfs");
}

TEST(NetworkFolders, AStackedFileSystemIsAsLocalAsItsLayer) {
    NV_LINUX_ONLY("the mount table is Linux's");
    const QTemporaryDir temporary;
    const QString root = QFileInfo(temporary.path()).canonicalFilePath();
    const QString table = root + "/mountinfo";
    QDir().mkpath(root + "/merged");
    // Writes a table with three mounts: the local root, /srv/nas as given by below, and an overlay
    // at merged whose options name its layers. The folder /srv/nas exists in the table only.
    const auto overlaidOn = [&](const QString& layers, const QString& below) {
        replaceFile(table, QString("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                   "25 22 0:39 / /srv/nas rw - %2\n"
                                   "30 22 0:40 / %1/merged rw,relatime - overlay overlay rw,%3\n")
                               .arg(root, below, layers)
                               .toUtf8());
    };
    // The folders named in the options are looked up in the same table. /var/upper falls to the
    // ext4 root, so the overlay is local though a share is mounted elsewhere, while /srv/nas/upper
    // takes the kind of /srv/nas: cifs in one case, local xfs in the next. Without an upperdir the
    // first of the lower folders is the top layer, so /srv/nas/a decides and /usr/b does not.
    const std::tuple<const char*, const char*, std::optional<QString>> cases[] = {
        {"lowerdir=/usr/base,upperdir=/var/upper,workdir=/var/work", "cifs //nas/x rw", std::nullopt},
        {"lowerdir=/srv/nas/base,upperdir=/srv/nas/upper,workdir=/srv/nas/work", "cifs //nas/x rw", "cifs"},
        {"lowerdir=/srv/nas/base,upperdir=/srv/nas/upper,workdir=/srv/nas/work", "xfs /dev/sdb1 rw", std::nullopt},
        {"lowerdir=/srv/nas/a:/usr/b", "fuse.sshfs nas:/x rw", "fuse.sshfs"}, // read-only: its top layer
    };
    for (const auto& [layers, below, kind] : cases) {
        overlaidOn(layers, below);
        EXPECT_EQ(networkFileSystemOf(root + "/merged/data", table), kind) << layers << " on " << below;
    }

    // An encrypted folder keeps its files in the folder below it.
    for (const auto& [below, kind] :
         {std::pair<QString, std::optional<QString>>{"cifs //nas/x rw", "cifs"}, {"ext4 /dev/sdb1 rw", std::nullopt}}) {
        // For ecryptfs the source field is the folder below, so /srv/nas/.Private is looked up in
        // place of a device.
        replaceFile(table, QString("22 1 8:1 / / rw - ext4 /dev/sda1 rw\n"
                                   "25 22 0:39 / /srv/nas rw - %2\n"
                                   "30 22 0:40 / %1/merged rw - ecryptfs /srv/nas/.Private rw,ecryptfs_sig=ab12\n")
                               .arg(root, below)
                               .toUtf8());
        EXPECT_EQ(networkFileSystemOf(root + "/merged/data", table), kind) << below.toStdString();
    }

    // The root of a container: the host made its layers from folders that this table does not show.
    replaceFile(table, "22 1 0:39 / / rw - overlay overlay rw,lowerdir=/var/lib/l/1,upperdir=/var/lib/l/2/diff\n"
                       "25 22 0:40 / /srv rw - nfs4 nas:/y rw\n");
    // By this table the upper folder /var/lib/l/2/diff lies under /, which is the overlay itself.
    // The lookup must end there and not go round in a circle.
    EXPECT_EQ(networkFileSystemOf(root + "/merged/data", table), std::nullopt);
}

TEST(NetworkFolders, TheMachinesOwnSettingsNameMoreLocalKinds) {
    const QTemporaryDir temporary;
    const QString file = temporary.filePath("norvane.ini");
    // The names may be separated by commas, or by blanks inside quotes, and a single name must
    // also come back as a list. The key counts only in the section databases.
    const std::pair<const char*, QStringList> cases[] = {
        {"[databases]\nlocalFileSystems=lustre, fuse.mylocalfs\n", {"lustre", "fuse.mylocalfs"}},
        {"[databases]\nlocalFileSystems=lustre\n", {"lustre"}},
        {"[databases]\nlocalFileSystems=\"lustre fuse.mylocalfs\"\n", {"lustre", "fuse.mylocalfs"}},
        {"[other]\nlocalFileSystems=lustre\n", {}},
    };
    for (const auto& [written, kinds] : cases) {
        replaceFile(file, written);
        EXPECT_EQ(localFileSystemsNamed(file), kinds) << written;
    }
    EXPECT_EQ(localFileSystemsNamed(temporary.filePath("none.ini")), QStringList{});
    // Only the end of the path is compared, as the folder above it depends on the system.
    EXPECT_TRUE(QDir::fromNativeSeparators(machineSettingsFile()).endsWith("/Norvane/norvane.ini"))
        << machineSettingsFile().toStdString();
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
    // A path missing from the map gives nullopt, which stands for a system that cannot resolve it.
    // Both functions compare by exact case.
    const WindowsVolumes volumes{.finalPath =
                                     [&](const QString& path) {
                                         asked.push_back(path);
                                         const auto found = leadsTo.find(path);
                                         return found == leadsTo.end() ? std::optional<QString>() : found->second;
                                     },
                                 .isRemoteDrive = [](const QString& root) { return root == R"(Z:\)"; }};
    // S:\data resolves to a folder on Z:, which is a remote drive, so the answer is 遠端磁碟; T:\data
    // resolves to a UNC path and is UNC. The small z: must be made a capital before the drive is
    // asked about, because isRemoteDrive knows only Z:\.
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
    // The folder does not exist yet, so the link above it has to be resolved in its place.
    EXPECT_EQ(networkFileSystemOf(link + R"(\office\not made yet\data)"), "遠端磁碟");
    const QTemporaryDir local;
    EXPECT_EQ(networkFileSystemOf(local.path()), std::nullopt);
    const std::optional<QString> final = systemVolumes().finalPath(QDir::toNativeSeparators(local.path()));
    ASSERT_TRUE(final);
    // The real system must answer in the form that the made-up map above relies on: the full path
    // behind \\?\. Case is ignored because Windows does not tell names apart by it.
    EXPECT_EQ(final->toLower(),
              (R"(\\?\)" + QDir::toNativeSeparators(QFileInfo(local.path()).canonicalFilePath())).toLower());
}

} // namespace
} // namespace nv::os
