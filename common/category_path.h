// Category paths: the names of a category and its ancestors, top level first, joined by "_"
// (Work_Projects). They name categories in document keys and in the settings file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common {

inline constexpr char kPathSeparator = '_';

std::string JoinCategoryPath(const std::vector<std::string>& names);
// The category path of a tree item path, whose names are joined by "\".
std::string CategoryPathFromItemPath(std::string_view itemPath);
// The same path joined by "\", as the power search shows it.
std::string CategoryPathForDisplay(std::string_view categoryPath);

}  // namespace common
