// Splitting paths into folder and file name, the way every file writer here needs it.
#pragma once

#include <string>

namespace fileio {

// The folder part of a path ("." when it has none, "/" for a file in the root).
std::string FolderOf(const std::string& path);
// The part after the last "/".
std::string BaseNameOf(const std::string& path);

}  // namespace fileio
