#include "platform/app_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace platform {
namespace {

std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_dir != nullptr) {
        return pw->pw_dir;
    }
    return "/tmp";
}

// The XDG base folder named by the variable, or home + fallback. Relative values are
// ignored, as the base directory rules ask.
std::string XdgFolder(const char* variable, const char* fallback) {
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') {
        return value;
    }
    return HomeFolder() + "/" + fallback;
}

// Makes the folder and its missing parents; a failure shows later, when a file in it
// cannot be opened, with that file's own message.
std::string MadeFolder(const std::string& base) {
    std::string folder = base;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    folder += "/corrim";
    std::error_code error;
    std::filesystem::create_directories(base, error);
    ::mkdir(folder.c_str(), 0700);
    return folder + "/";
}

}  // namespace

std::string ProgramDir() {
    std::error_code error;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "./";
    return exe.parent_path().string() + "/";
}

std::string DataFolder() {
    return MadeFolder(XdgFolder("XDG_DATA_HOME", ".local/share"));
}

std::string ConfigFolder() {
    return MadeFolder(XdgFolder("XDG_CONFIG_HOME", ".config"));
}

std::string SettingsFilePath() {
    return ConfigFolder() + "CV.INI";
}

}  // namespace platform
