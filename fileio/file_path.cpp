/*
 * Cuts a path at its last slash as plain text, without asking the file system: "a/b" gives "a" and
 * "b".
 */
#include "fileio/file_path.h"

namespace fileio {

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace fileio
