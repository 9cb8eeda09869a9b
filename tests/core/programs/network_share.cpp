// A working folder on a mount of a network file system's kind, served here: a FUSE mount of the kind
// "fuse.smbnetfs", as a client of a Windows share mounts it, whose server answers from this process. It mounts, so it
// runs in a mount namespace of its own: `unshare --map-root-user --mount network-share`.

#include "platform/os/network_folder.h"
#include "support/office.h"

#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/fuse.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <thread>

namespace nv::test {
namespace {

/// A file system of one empty folder that refuses every change, and notes what it was asked.
class OneEmptyFolder {
public:
    explicit OneEmptyFolder(int device) : device_(device) {}

    /// Answers until the mount goes.
    void serve() {
        // One read delivers one whole request, and the kernel turns down buffers smaller than
        // FUSE_MIN_READ_BUFFER.
        std::vector<char> request(FUSE_MIN_READ_BUFFER + 128 * 1024);
        while (true) {
            const ssize_t read = ::read(device_, request.data(), request.size());
            if (read < 0 && errno == EINTR)
                continue;
            // Once the mount is gone, read fails with -1 and the loop ends here. Without the cast,
            // -1 would be compared as a huge unsigned number and pass.
            if (read < static_cast<ssize_t>(sizeof(fuse_in_header)))
                return;
            fuse_in_header header{};
            std::memcpy(&header, request.data(), sizeof header);
            // Noted before it is answered, so when a file call in the test returns, the requests
            // it waited for are already in the set.
            note(header.opcode);
            answer(header, request.data() + sizeof header);
        }
    }

    // Returns a copy made under the lock, because the serving thread may still be adding to the
    // set.
    std::set<uint32_t> asked() {
        const std::lock_guard lock(mutex_);
        return asked_;
    }

private:
    void note(uint32_t opcode) {
        const std::lock_guard lock(mutex_);
        asked_.insert(opcode);
    }

    void answer(const fuse_in_header& header, const char* body) {
        switch (header.opcode) {
        // The first request of a mount; the others wait for its answer. The minor version is the
        // lower of both sides: a kernel at 40 and a header at 36 agree on 36.
        case FUSE_INIT: {
            fuse_init_in asked{};
            std::memcpy(&asked, body, sizeof asked);
            fuse_init_out init{};
            init.major = FUSE_KERNEL_VERSION;
            init.minor = std::min<uint32_t>(asked.minor, FUSE_KERNEL_MINOR_VERSION);
            init.max_write = 4096;
            init.max_readahead = asked.max_readahead;
            return reply(header, 0, &init, sizeof init);
        }
        case FUSE_GETATTR: {
            // Only the root exists. Its attributes carry no validity time, so the kernel does not
            // rely on a cached copy.
            if (header.nodeid != FUSE_ROOT_ID)
                return reply(header, -ENOENT);
            fuse_attr_out attributes{};
            attributes.attr.ino = FUSE_ROOT_ID;
            attributes.attr.mode = S_IFDIR | 0755;
            attributes.attr.nlink = 2;
            attributes.attr.blksize = 4096;
            return reply(header, 0, &attributes, sizeof attributes);
        }
        case FUSE_STATFS: {
            // Block and file counts stay zero, so the share reports no free space.
            fuse_statfs_out statistics{};
            statistics.st.bsize = statistics.st.frsize = 4096;
            statistics.st.namelen = 255;
            return reply(header, 0, &statistics, sizeof statistics);
        }
        // No name exists here. A caller that wants to create one goes on to a request such as
        // FUSE_MKDIR, which is noted even though it is then refused.
        case FUSE_LOOKUP:
            return reply(header, -ENOENT);
        // The protocol has no reply to forgets, and an interrupt needs none.
        case FUSE_FORGET:
        case FUSE_BATCH_FORGET:
        case FUSE_INTERRUPT:
            return;
        default:
            return reply(header, -ENOSYS);
        }
    }

    // The error is zero or a negative errno. The request's unique number is repeated so that the
    // kernel can match the answer to the waiting call.
    void reply(const fuse_in_header& header, int error, const void* body = nullptr, std::size_t size = 0) {
        fuse_out_header out{
            .len = static_cast<uint32_t>(sizeof(fuse_out_header) + size), .error = error, .unique = header.unique};
        // Header and body go out in a single write, because the kernel takes each write as one
        // complete reply whose size must equal len.
        std::vector<char> whole(sizeof out + size);
        std::memcpy(whole.data(), &out, sizeof out);
        // An error reply has no body, and memcpy must not be given a null pointer.
        if (size > 0)
            std::memcpy(whole.data() + sizeof out, body, size);
        [[maybe_unused]] const ssize_t written = ::write(device_, whole.data(), whole.size());
    }

    int device_;
    std::mutex mutex_;
    std::set<uint32_t> asked_;
};

class NetworkShare : public testing::Test {
protected:
    // Opens the device, mounts with its descriptor, then starts answering. The mount call does not
    // wait for the first answer, so the thread can start after it.
    NetworkShare() {
        device_ = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
        if (device_ < 0)
            throw std::runtime_error("no /dev/fuse, so no file system can be served");
        // rootmode is octal: 40000 is the file type bit of a directory.
        const std::string options = "fd=" + std::to_string(device_) + ",rootmode=40000,user_id=0,group_id=0";
        if (::mount("smbnetfs", share_.path().toLocal8Bit(), "fuse.smbnetfs", MS_NOSUID | MS_NODEV, options.c_str()) !=
            0)
            throw std::runtime_error("cannot mount; run in a mount namespace of its own");
        // Shared with the detached thread, which keeps its own reference and can go on after the
        // fixture is destroyed.
        server_ = std::make_shared<OneEmptyFolder>(device_);
        // The server ends with the mount, which may outlive the test by a moment.
        std::thread([server = server_] { server->serve(); }).detach();
    }
    // Detaching works even while the mount is in use. It runs before the members are destroyed, so
    // the temporary folder removes its own directory and not the share.
    ~NetworkShare() override { ::umount2(share_.path().toLocal8Bit(), MNT_DETACH); }

    QTemporaryDir share_;
    int device_ = -1;
    std::shared_ptr<OneEmptyFolder> server_;
};

TEST_F(NetworkShare, AFolderThereIsAFolderOfTheNetworkAndNoOfficeOpensThere) {
    // The folder data does not exist on the share, yet the file system is still found for its
    // path.
    EXPECT_EQ(os::networkFileSystemOf(share_.path() + "/data"), "fuse.smbnetfs");
    // The temporary folder above the mount must not be mistaken for part of it.
    EXPECT_EQ(os::networkFileSystemOf(QDir::tempPath()), std::nullopt);

    FakePorts fakes;
    EXPECT_THAT([&] { Station(share_.path(), fakes.ports()); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("網路共用磁碟(fuse.smbnetfs)")));
    const std::set<uint32_t> asked = server_->asked();
    // Looking alone is allowed. Any of these would mean that the office tried to write before it
    // refused. Several ways of creating a file are listed because the kernel falls back to
    // FUSE_MKNOD when FUSE_CREATE is not supported.
    for (const uint32_t change : {FUSE_MKDIR, FUSE_MKNOD, FUSE_CREATE, FUSE_OPEN, FUSE_WRITE, FUSE_SETATTR})
        EXPECT_FALSE(asked.contains(change)) << "asked to change the share: " << change;
}

} // namespace
} // namespace nv::test
