/*
 * Checks the file system and socket rules that keep the hand-over between processes of one user.
 * EnsurePrivateFolder makes a folder or tightens it to 0700, MeetingFolder and FindMeetingFolder
 * try the runtime folder before one under the temporary folder, and IsOwnSocket, PeerUid and
 * PeerIs tell whose socket or process is at hand. An ordinary user cannot create files owned by
 * someone else, so several checks pass `me + 1` as the expected user instead.
 */
#include "desktop/private_folder.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>

#include "../common/temp_dir.h"
#include "desktop/peer_credentials.h"

namespace desktop {
namespace {

mode_t ModeOf(const std::string& path) {
    // lstat looks at a link itself, not its target. The zeroed struct makes a missing path yield
    // mode 0, which matches none of the expected modes.
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// A listening local socket at `path`, closed with the object.
class SocketFile {
  public:
    explicit SocketFile(const std::string& path) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Copies at most one byte less than the field holds; the zeroed address supplies the
        // closing NUL.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
    // Closing the descriptor does not remove the socket's file.
    ~SocketFile() { ::close(fd_); }

  private:
    int fd_;
};

TEST(PrivateFolder, IsMadeOrTightenedOnlyWhenItIsTheUsersOwnFolder) {
    TempDir dir;
    const uid_t me = ::geteuid();

    std::string fresh = dir.File("fresh");
    EXPECT_TRUE(EnsurePrivateFolder(fresh, me));
    EXPECT_EQ(ModeOf(fresh), 0700u);

    // The umask cuts the mode given to mkdir, so chmod is needed to get a folder that really is
    // open to all.
    std::string loose = dir.File("loose");
    ::mkdir(loose.c_str(), 0777);
    ::chmod(loose.c_str(), 0777);
    EXPECT_TRUE(EnsurePrivateFolder(loose, me));
    EXPECT_EQ(ModeOf(loose), 0700u);

    // Someone else's folder, a link to a folder, or a plain file: never used.
    std::string foreign = dir.File("foreign");
    ::mkdir(foreign.c_str(), 0777);
    ::chmod(foreign.c_str(), 0777);
    EXPECT_FALSE(EnsurePrivateFolder(foreign, me + 1));
    // A refused folder must also be left as it was.
    EXPECT_EQ(ModeOf(foreign), 0777u);

    std::string link = dir.File("link");
    ::symlink(fresh.c_str(), link.c_str());
    // The link leads to `fresh`, which was accepted above, so the link itself is the only ground
    // for refusal.
    EXPECT_FALSE(EnsurePrivateFolder(link, me));

    std::string file = dir.File("file");
    std::ofstream(file) << "x";
    EXPECT_FALSE(EnsurePrivateFolder(file, me));
}

TEST(PrivateFolder, MeetingFolderFallsBackWhenTheRuntimeFolderIsNotPrivate) {
    TempDir runtime, tmp;
    const uid_t me = ::geteuid();
    ::chmod(runtime.path().c_str(), 0700);
    // The result ends in a slash, the form in which InstanceSlot is given its folder.
    EXPECT_EQ(MeetingFolder(runtime.path(), tmp.path(), me), runtime.path() + "/corrim/");

    ::chmod(runtime.path().c_str(), 0777);
    // The user's number in the name keeps the folders of several users apart in a shared temporary
    // folder.
    std::string fallback = tmp.path() + "/corrim-" + std::to_string(me) + "/";
    EXPECT_EQ(MeetingFolder(runtime.path(), tmp.path(), me), fallback);
    EXPECT_EQ(MeetingFolder("", tmp.path(), me), fallback);
    EXPECT_EQ(ModeOf(tmp.path() + "/corrim-" + std::to_string(me)), 0700u);
}

// A meeting folder that another user made first is refused with its reason, which the programs
// tell the user; when the fallback is taken too, there is no folder and single instance is off.
TEST(PrivateFolder, APlantedMeetingFolderIsRefusedWithItsReason) {
    TempDir runtime, tmp;
    const uid_t me = ::geteuid();
    ::chmod(runtime.path().c_str(), 0700);
    const std::string planted = runtime.path() + "/corrim";
    ::mkdir(planted.c_str(), 0777);
    const uid_t other = me + 1;
    if (::chown(planted.c_str(), other, static_cast<gid_t>(-1)) != 0) {
        GTEST_SKIP() << "a folder of another user can be made by root only";
    }
    const std::string fallback = tmp.path() + "/corrim-" + std::to_string(me);
    MeetingPlace place = FindMeetingFolder(runtime.path(), tmp.path(), me);
    // The refusal is recorded although the fallback worked, so `refused` may hold entries while
    // `folder` is set.
    EXPECT_EQ(place.folder, fallback + "/");
    EXPECT_EQ(place.refused, std::vector<std::string>{planted + " belongs to another user"});

    ::rmdir(fallback.c_str());
    ::symlink(planted.c_str(), fallback.c_str());
    // The first call had made the fallback folder, so it was removed to let a link take its name.
    // Now both places fail, and the reasons come in the order the places were tried.
    place = FindMeetingFolder(runtime.path(), tmp.path(), me);
    EXPECT_EQ(place.folder, "");
    EXPECT_EQ(place.refused, (std::vector<std::string>{planted + " belongs to another user",
                                                       fallback + " is a link, not a folder"}));
}

TEST(PrivateFolder, OnlyTheUsersOwnSocketsAreTalkedTo) {
    TempDir dir;
    const uid_t me = ::geteuid();
    SocketFile socket(dir.File("s.sock"));
    std::ofstream(dir.File("plain")) << "x";
    EXPECT_TRUE(IsOwnSocket(dir.File("s.sock"), me));
    EXPECT_FALSE(IsOwnSocket(dir.File("s.sock"), me + 1));
    EXPECT_FALSE(IsOwnSocket(dir.File("plain"), me));
    EXPECT_FALSE(IsOwnSocket(dir.File("missing"), me));
}

TEST(PeerCredentials, TellTheUserAtTheOtherEnd) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    // Both ends of the pair belong to this process, so the peer is the test's own user.
    EXPECT_EQ(PeerUid(pair[0]), ::geteuid());
    EXPECT_TRUE(PeerIs(pair[0], ::geteuid()));
    EXPECT_FALSE(PeerIs(pair[0], ::geteuid() + 1));
    ::close(pair[0]);
    ::close(pair[1]);

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // A pipe is no socket and has no peer. The answer must be empty and not a number, since 0
    // would mean root.
    EXPECT_FALSE(PeerUid(pipeFds[0]).has_value());
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    EXPECT_FALSE(PeerUid(-1).has_value());
}

}  // namespace
}  // namespace desktop
