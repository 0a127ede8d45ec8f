// A rewritten database keeps the permissions its owner gave it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "store/qdb.h"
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

}  // namespace
}  // namespace store
