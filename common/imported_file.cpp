#include "common/imported_file.h"

#include <sys/stat.h>

#include "common/category_path.h"
#include "fileio/file_path.h"
#include "fileio/replace_file.h"

namespace common {

namespace {

// A file larger than this is no text document: reading it is refused.
constexpr std::size_t kMaxImportBytes = 64u << 20;

bool IsRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::optional<ImportedFile> ReadImportedFile(fileio::FileEnv& env, const std::string& path) {
    if (path.empty() || !IsRegularFile(path)) return std::nullopt;
    const std::optional<std::string> bytes = fileio::ReadWholeFile(env, path, kMaxImportBytes);
    if (!bytes) return std::nullopt;  // gone since it was chosen
    return ImportedFile{NameWithoutSeparators(fileio::BaseNameOf(path)), TextWithCrLfLines(*bytes)};
}

std::string TextWithCrLfLines(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 16);
    std::size_t i = 0;
    while (i < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", i);
        if (end == std::string_view::npos) {
            text.append(bytes.substr(i));
            text += "\r\n";
            break;
        }
        text.append(bytes.substr(i, end - i));
        text += "\r\n";
        i = end + 1;
        if (bytes[end] == '\r' && i < bytes.size() && bytes[i] == '\n') ++i;
    }
    return text;
}

}  // namespace common
