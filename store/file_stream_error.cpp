#include "store/file_stream_error.h"

#include <system_error>

#include "store/qdb_errors.h"

namespace store {

EFileStreamError MakeFileStreamError(const char* pattern, const std::string& path, int code) {
    std::string text = FormatMessage(pattern, path);
    // The reason tells a full disk from a missing folder or a permission problem.
    if (code != 0) text += ": " + std::generic_category().message(code);
    return EFileStreamError(text);
}

}  // namespace store
