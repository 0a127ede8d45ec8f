// Replacing a whole file so that a crash or a full disk never leaves it half written.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace common {

// A failed read or replacement; what() names the failing call and its errno text.
class AtomicFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Writes content to a new file in the target's folder, syncs it, renames it over the target
// and syncs the folder. Throws AtomicFileError; the target is then untouched and the
// temporary file removed. A new file gets mode 0600 unless the target existed, whose mode
// is kept.
void WriteFileAtomically(const std::string& path, std::string_view content);

// The whole file, or nothing when it does not exist. Throws AtomicFileError when it exists
// but cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace common
