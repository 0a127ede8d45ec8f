// Reading and replacing the category tree file.
#include <cerrno>
#include <optional>

#include "fileio/replace_file.h"
#include "store/category_tree.h"
#include "store/file_stream_error.h"

namespace store {

void SaveTreeToFile(FileEnv& env, const std::string& path, const std::vector<CategoryNode>& roots) {
    // A full disk or a crash never leaves half a tree: the file is replaced in one rename.
    try {
        fileio::ReplaceFile(env, path, TreeToText(roots));
    } catch (const fileio::TemporaryNotCreated&) {
        throw MakeFileStreamError(msg::kCannotCreateFile, path, 0);
    } catch (const FileSystemError& e) {
        throw MakeFileStreamError(msg::kCannotWriteFile, path, e.code());
    }
}

void LoadTreeFromFile(FileEnv& env, const std::string& path, std::vector<CategoryNode>& roots) {
    if (!env.Exists(path)) throw MakeFileStreamError(msg::kCannotOpenFile, path, ENOENT);
    std::optional<std::string> text;
    try {
        text = fileio::ReadWholeFile(env, path, kMaxTreeFileBytes);
    } catch (const FileSystemError& e) {
        throw MakeFileStreamError(msg::kCannotReadFile, path, e.code());
    }
    if (!text) throw MakeFileStreamError(msg::kCannotOpenFile, path, ENOENT);
    TextToTree(*text, roots);
}

std::vector<CategoryNode> LoadTreeFromFile(FileEnv& env, const std::string& path) {
    std::vector<CategoryNode> roots;
    LoadTreeFromFile(env, path, roots);
    return roots;
}

}  // namespace store
