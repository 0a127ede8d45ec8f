// A file taken in as a new document, by either program: its document name and its text.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/file_env.h"

namespace common {

struct ImportedFile {
    // The file's name with its extension, made a document name by the name rule (every "_",
    // "\", "|" and control character a blank); a name that is not UTF-8 read by the text rule.
    std::string name;
    // The file's text as UTF-8, its lines each ended by CR LF: UTF-16 with a byte-order
    // mark decoded, a UTF-8 byte-order mark left out, other bytes read by the text rule.
    std::string text;
};

// A file that holds NUL bytes (outside UTF-16 with a byte-order mark), or UTF-16 that does not
// decode, is no text file: it is not taken in.
class ENotTextFile : public std::runtime_error {
  public:
    explicit ENotTextFile(const std::string& path);
};

// The file at path as a document; nothing when path is not absolute or names no existing
// regular file (a name that is passed over without a word). A file that holds NUL bytes
// throws ENotTextFile; one that cannot be read, or is too large to be a text document,
// throws fileio::FileSystemError with the reason. The path is used as its bytes stand.
std::optional<ImportedFile> ReadImportedFile(fileio::FileEnv& env, const std::string& path);

// Reads the files in order and hands each one that is a text file to take. Names that are
// passed over are skipped; a file that is no text file is skipped too and told of in the
// answer, one line each (empty when there is none); a file that cannot be read ends the
// import with its error, the files before it having been taken.
std::string ImportFiles(fileio::FileEnv& env, const std::vector<std::string>& paths,
                        const std::function<void(const ImportedFile&)>& take);

// A file's bytes as document text: lines ended by CR LF, LF or CR, each stored with CR LF
// after it, also the last one.
std::string TextWithCrLfLines(std::string_view bytes);

}  // namespace common
