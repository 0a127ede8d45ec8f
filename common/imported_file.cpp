#include "common/imported_file.h"

#include <sys/stat.h>

#include "common/name_rule.h"
#include "common/text_decoding.h"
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

ENotTextFile::ENotTextFile(const std::string& path)
    : std::runtime_error("The file \"" + path + "\" is not a text file; it was not imported.") {}

std::optional<ImportedFile> ReadImportedFile(fileio::FileEnv& env, const std::string& path) {
    // A relative name would be looked up in the working folder, which the user never chose.
    if (path.empty() || path.front() != '/' || !IsRegularFile(path)) return std::nullopt;
    const std::optional<std::string> bytes = fileio::ReadWholeFile(env, path, kMaxImportBytes);
    if (!bytes) return std::nullopt;  // gone since it was chosen
    if (bytes->find('\0') != std::string::npos) throw ENotTextFile(path);
    return ImportedFile{CleanName(fileio::BaseNameOf(path), NameKind::kDocument),
                        Utf8FromBytes(TextWithCrLfLines(*bytes))};
}

std::string ImportFiles(fileio::FileEnv& env, const std::vector<std::string>& paths,
                        const std::function<void(const ImportedFile&)>& take) {
    std::string refused;
    for (const std::string& path : paths) {
        std::optional<ImportedFile> file;
        try {
            file = ReadImportedFile(env, path);
        } catch (const ENotTextFile& e) {
            if (!refused.empty()) refused += '\n';
            refused += e.what();
            continue;
        }
        if (file) take(*file);
    }
    return refused;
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
