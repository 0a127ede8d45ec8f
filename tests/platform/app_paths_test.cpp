/*
 * Points HOME and the XDG variables into a temporary directory, compares the folder paths the
 * platform code returns, and reads the folders' modes from disk to show that they exist.
 */
#include "platform/app_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <cstdlib>
#include <optional>

#include "../common/temp_dir.h"

namespace platform {
namespace {

// Sets environment variables for one test and puts the old values back.
class EnvGuard {
  public:
    // A null value unsets the variable. The old value is copied before the change, because setenv
    // may invalidate the pointer getenv returned.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard() {
        // Newest first, so a variable set twice ends with the value it had before the first Set.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Permission bits only, without the file type; 0 when stat fails, so a nonzero result also proves
// that the path exists.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

TEST(AppPathsTest, FoldersFollowTheXdgVariablesAndAreMade) {
    TempDir dir;
    // Declared after dir, so the variables are restored before the directory object is destroyed.
    EnvGuard env;
    env.Set("XDG_DATA_HOME", (dir.path() + "/data").c_str());
    env.Set("XDG_CONFIG_HOME", (dir.path() + "/config").c_str());
    EXPECT_EQ(DataFolder(), dir.path() + "/data/corrim/");
    EXPECT_EQ(ModeOf(dir.path() + "/data/corrim"), 0700u);
    EXPECT_EQ(SettingsFilePath(), dir.path() + "/config/corrim/CV.INI");
    EXPECT_NE(ModeOf(dir.path() + "/config/corrim"), 0u);
}

TEST(AppPathsTest, UnsetOrRelativeVariablesFallBackToHome) {
    TempDir dir;
    EnvGuard env;
    env.Set("HOME", dir.path().c_str());
    // A relative path counts as unset, as the XDG rules demand.
    env.Set("XDG_DATA_HOME", "relative/data");
    env.Set("XDG_CONFIG_HOME", nullptr);
    EXPECT_EQ(DataFolder(), dir.path() + "/.local/share/corrim/");
    EXPECT_EQ(ConfigFolder(), dir.path() + "/.config/corrim/");
    EXPECT_NE(ModeOf(dir.path() + "/.local/share/corrim"), 0u);
}

TEST(AppPathsTest, ProgramDirIsTheExecutablesFolder) {
    EXPECT_EQ(ProgramDir(), QCoreApplication::applicationDirPath().toStdString() + "/");
}

}  // namespace
}  // namespace platform
