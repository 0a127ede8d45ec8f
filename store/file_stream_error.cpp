#include "store/file_stream_error.h"

#include "fileio/file_env.h"
#include "store/qdb_errors.h"

namespace store {

EFileStreamError MakeFileStreamError(const char* pattern, const std::string& path, int code) {
    std::string text = FormatMessage(pattern, path);
    // The reason tells a full disk from a missing folder or a permission problem.
    if (code != 0) text += ": " + fileio::ErrorText(code);
    return EFileStreamError(text);
}

}  // namespace store
