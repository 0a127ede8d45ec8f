#include "fileio/replace_file.h"

#include <algorithm>
#include <cerrno>

namespace fileio {

void ReplaceFile(FileEnv& env, const std::string& path, std::string_view bytes, unsigned keepBits) {
    FileReplacement file(env, path, keepBits);
    file.Write(bytes);
    file.Commit();
}

std::optional<std::string> ReadWholeFile(FileEnv& env, const std::string& path,
                                         std::size_t maxBytes) {
    if (!env.Exists(path)) return std::nullopt;
    auto file = env.Open(path, OpenMode::kRead);
    std::string text;
    // Read one byte past the limit rather than trusting the size: devices and pipes report
    // none, and a file may grow while it is read.
    const std::size_t limit = maxBytes + 1;
    char buffer[65536];
    while (text.size() < limit) {
        const std::size_t want = std::min(sizeof buffer, limit - text.size());
        const std::size_t got = file->Read(buffer, want);
        if (got == 0) break;
        text.append(buffer, got);
    }
    if (text.size() > maxBytes) throw FileSystemError(EFBIG, path, "file too large: " + path);
    file->Close();
    return text;
}

}  // namespace fileio
