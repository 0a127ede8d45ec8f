// Errors of the plain files that the programs read and write through the store outside the
// database (the category tree file): the file could not be made, opened, read or written.
#pragma once

#include <stdexcept>
#include <string>

namespace store {

class EFileStreamError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

namespace msg {
inline constexpr const char* kCannotCreateFile = "Cannot create file %s";
inline constexpr const char* kCannotOpenFile = "Cannot open file %s";
inline constexpr const char* kCannotReadFile = "Cannot read file %s";
inline constexpr const char* kCannotWriteFile = "Cannot write file %s";
}  // namespace msg

// The error for a failed file call: the message with the path, and the system's reason when
// there is one (errno code, 0 for none).
EFileStreamError MakeFileStreamError(const char* pattern, const std::string& path, int code);

}  // namespace store
