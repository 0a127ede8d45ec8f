#include "common/imported_file.h"

#include <sys/stat.h>

#include <QString>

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

bool StartsWith(std::string_view bytes, std::string_view mark) {
    return bytes.substr(0, mark.size()) == mark;
}

// A file's bytes as UTF-8 text. A byte-order mark says the encoding and is no part of the
// text: UTF-16 in either byte order (what editors save as "Unicode"), or UTF-8; without one
// the text rule reads the bytes. UTF-16 that does not decode, or any text holding a NUL, is
// no text file.
std::string ImportedText(std::string_view bytes, const std::string& path) {
    const bool littleEndian = StartsWith(bytes, "\xFF\xFE");
    if (littleEndian || StartsWith(bytes, "\xFE\xFF")) {
        const std::string_view units = bytes.substr(2);
        if (units.size() % 2 != 0) throw ENotTextFile(path);
        QString text(static_cast<qsizetype>(units.size() / 2), Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        for (std::size_t i = 0; i < units.size(); i += 2) {
            const auto first = static_cast<unsigned char>(units[i]);
            const auto second = static_cast<unsigned char>(units[i + 1]);
            out[i / 2] =
                static_cast<char16_t>(littleEndian ? first | second << 8 : first << 8 | second);
        }
        // A surrogate without its partner stands for no character.
        if (!text.isValidUtf16() || text.contains(QChar(0))) throw ENotTextFile(path);
        return text.toStdString();
    }
    if (bytes.find('\0') != std::string_view::npos) throw ENotTextFile(path);
    if (StartsWith(bytes, "\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return Utf8FromBytes(bytes);
}

}  // namespace

ENotTextFile::ENotTextFile(const std::string& path)
    : std::runtime_error("The file \"" + path + "\" is not a text file; it was not imported.") {}

std::optional<ImportedFile> ReadImportedFile(fileio::FileEnv& env, const std::string& path) {
    // A relative name would be looked up in the working folder, which the user never chose.
    if (path.empty() || path.front() != '/' || !IsRegularFile(path)) return std::nullopt;
    const std::optional<std::string> bytes = fileio::ReadWholeFile(env, path, kMaxImportBytes);
    if (!bytes) return std::nullopt;  // gone since it was chosen
    return ImportedFile{CleanName(fileio::BaseNameOf(path), NameKind::kDocument),
                        TextWithCrLfLines(ImportedText(*bytes, path))};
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
