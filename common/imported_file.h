// A file taken in as a new document, by either program: its document name and its text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "fileio/file_env.h"

namespace common {

struct ImportedFile {
    // The file's name with its extension, every "_" made a blank.
    std::string name;
    // The file's lines, each ended by CR LF.
    std::string text;
};

// The file at path as a document; nothing when path names no existing regular file (a name
// that is passed over without a word). A file that cannot be read, or one too large to be a
// text document, throws fileio::FileSystemError with the reason.
std::optional<ImportedFile> ReadImportedFile(fileio::FileEnv& env, const std::string& path);

// A file's bytes as document text: lines ended by CR LF, LF or CR, each stored with CR LF
// after it, also the last one.
std::string TextWithCrLfLines(std::string_view bytes);

}  // namespace common
