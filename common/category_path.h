// Category paths: the names of a category and its ancestors, top level first, joined by "_"
// (Work_Projects). They name categories in document keys and in the settings file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace common {

inline constexpr char kPathSeparator = '_';

std::string JoinCategoryPath(const std::vector<std::string>& names);
// The path of a category named name under parentPath (a top-level one when it is empty).
std::string SubcategoryPath(std::string_view parentPath, std::string_view name);
// The names of a path up to its first empty one: a path read from a key or the settings
// file ends where a doubled or trailing separator stands.
std::vector<std::string> CategoryPathFields(std::string_view path);
// The category path of a tree item path, whose names are joined by "\".
std::string CategoryPathFromItemPath(std::string_view itemPath);
// The same path joined by "\", as the power search shows it.
std::string CategoryPathForDisplay(std::string_view categoryPath);

}  // namespace common
