// A rewritten database keeps the permissions its owner gave it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "store/qdb.h"
#include "store/qdb_errors.h"
#include "tests/store/qdb_test_support.h"

namespace store {
namespace {

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(QdbModeTest, ANewFileIsPrivateAndARewrittenOneKeepsItsMode) {
    testing::TempDir dir;
    const std::string name = dir.File("corrim.db");
    {
        TQDB db;
        db.SetFileName(name);
        db.AddItem("a", "1");
    }
    EXPECT_EQ(ModeOf(name), 0600u);
    // Shared with the group on purpose: a change must not take that away.
    ::chmod(name.c_str(), 0640);
    {
        TQDB db;
        db.SetFileName(name);
        db.AddItem("b", "2");
    }
    EXPECT_EQ(ModeOf(name), 0640u);
    {
        TQDB db;
        db.SetFileName(name);
        db.CompactData();
    }
    EXPECT_EQ(ModeOf(name), 0640u);
}

// A database given as a link: a change replaces the file the link points at, in that file's
// folder, with that file's mode, and the link stays; a dangling link gets a new file where it
// points; a link to a device is refused with the database's name and the device is left.
TEST(QdbModeTest, ALinkIsFollowedToARegularFileOnly) {
    testing::TempDir dir;
    const std::string elsewhere = dir.File("elsewhere");
    std::filesystem::create_directory(elsewhere);
    const std::string real = elsewhere + "/real.db";
    const std::string name = dir.File("corrim.db");
    ASSERT_EQ(::symlink(real.c_str(), name.c_str()), 0);
    {
        TQDB db;
        db.SetFileName(name);  // dangling: the new file is made where the link points
        db.AddItem("a", "1");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(name));
    EXPECT_EQ(ModeOf(real), 0600u);
    ::chmod(real.c_str(), 0640);
    {
        TQDB db;
        db.SetFileName(name);
        db.AddItem("b", "2");
        db.Close();
        EXPECT_EQ(db.LastWrittenFileName(), name);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(name));
    EXPECT_EQ(std::filesystem::read_symlink(name).string(), real);
    EXPECT_EQ(ModeOf(real), 0640u);
    {
        TQDB db;
        db.SetFileName(name);
        EXPECT_EQ(db.Count(), 2);
    }
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(elsewhere)) ++files;
    EXPECT_EQ(files, 1u);

    const std::string device = dir.File("device.db");
    ASSERT_EQ(::symlink("/dev/null", device.c_str()), 0);
    TQDB db;
    try {
        db.SetFileName(device);
        ADD_FAILURE() << "opened";
    } catch (const EQDBFileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot open file " + device + ": Not a regular file");
    }
    EXPECT_TRUE(std::filesystem::is_symlink(device));
}

}  // namespace
}  // namespace store
