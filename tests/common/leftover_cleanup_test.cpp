#include "common/leftover_cleanup.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "temp_dir.h"

namespace common {
namespace {

// What a crash leaves beside the databases and the settings file goes at the next start;
// the files themselves and a live process's temporaries stay.
TEST(LeftoverCleanup, RemovesDeadProcessesTemporariesBesideTheDataAndTheSettings) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    const std::string dead = std::to_string(child);
    const std::string live = std::to_string(::getpid());

    TempDir data;
    TempDir config;
    auto touch = [](const std::string& path) { std::ofstream(path) << "x"; };
    for (const char* name : {"corrim.db", "corrim.tre", "links.db"}) touch(data.File(name));
    touch(data.File("QDD0000abcd-" + dead + ".tmp"));
    touch(data.File(".corrim.key." + dead + ".3"));
    touch(data.File(".corrim.tre." + live + ".4"));
    touch(data.File(".CUSTOM.DIC." + dead + ".6"));
    touch(config.File("CV.INI"));
    touch(config.File(".CV.INI." + dead + ".5"));
    touch(config.File(".CV.INI.key." + dead + ".7"));

    // The private folders are looked for in an empty TMPDIR, so the count is this test's own.
    TempDir tmp;
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    ::setenv("TMPDIR", tmp.path().c_str(), 1);
    const int removed = RemoveLeftoverTemporaries(fileio::FileEnv::Default(), data.path() + "/",
                                                  config.File("CV.INI"));
    if (old)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    EXPECT_EQ(removed, 5);
    EXPECT_FALSE(std::filesystem::exists(data.File(".CUSTOM.DIC." + dead + ".6")));
    EXPECT_FALSE(std::filesystem::exists(config.File(".CV.INI.key." + dead + ".7")));
    EXPECT_TRUE(std::filesystem::exists(data.File(".corrim.tre." + live + ".4")));
    EXPECT_FALSE(std::filesystem::exists(data.File("QDD0000abcd-" + dead + ".tmp")));
    EXPECT_FALSE(std::filesystem::exists(config.File(".CV.INI." + dead + ".5")));
    EXPECT_TRUE(std::filesystem::exists(config.File("CV.INI")));
    EXPECT_TRUE(std::filesystem::exists(data.File("corrim.db")));
}

}  // namespace
}  // namespace common
