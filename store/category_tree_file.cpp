// Reading and replacing the category tree file.
#include "store/category_tree.h"
#include "store/file_stream_error.h"
#include "store/temp_files.h"

namespace store {

void SaveTreeToFile(FileEnv& env, const std::string& path, const std::vector<CategoryNode>& roots) {
    const std::string text = TreeToText(roots);
    // The new text goes to a file of its own in the same folder and only a complete, synced
    // file is renamed over the old one: a full disk or a crash never leaves half a tree.
    const std::string temp = MakeTempFileName(env, "TRE", FolderOf(path));
    if (temp.empty()) throw MakeFileStreamError(msg::kCannotCreateFile, path, 0);
    try {
        std::unique_ptr<File> file = env.Open(temp, OpenMode::kReadWrite);
        file->Write(text.data(), text.size());
        file->Sync();
        file->Close();
        MoveFileReplacing(env, temp, path);
    } catch (const FileSystemError& e) {
        try {
            env.Remove(temp);
        } catch (const FileSystemError&) {
            // The write error is the one to report; a leftover temporary file is harmless.
        }
        throw MakeFileStreamError(msg::kCannotWriteFile, path, e.code());
    }
}

void LoadTreeFromFile(FileEnv& env, const std::string& path, std::vector<CategoryNode>& roots) {
    std::unique_ptr<File> file;
    try {
        file = env.Open(path, OpenMode::kRead);
    } catch (const FileSystemError& e) {
        throw MakeFileStreamError(msg::kCannotOpenFile, path, e.code());
    }
    std::string text;
    try {
        // Read to the end rather than trusting the size: the file may change meanwhile.
        char buffer[16384];
        while (const std::size_t n = file->Read(buffer, sizeof buffer)) text.append(buffer, n);
        file->Close();
    } catch (const FileSystemError& e) {
        throw MakeFileStreamError(msg::kCannotReadFile, path, e.code());
    }
    TextToTree(text, roots);
}

std::vector<CategoryNode> LoadTreeFromFile(FileEnv& env, const std::string& path) {
    std::vector<CategoryNode> roots;
    LoadTreeFromFile(env, path, roots);
    return roots;
}

}  // namespace store
