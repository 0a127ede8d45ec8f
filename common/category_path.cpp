/*
 * Joins names into category paths, splits them again and swaps the separator for the tree's
 * backslash. Names are joined without escaping, so splitting returns the same names only when none
 * is empty or contains "_".
 */
#include "common/category_path.h"

#include <algorithm>

namespace common {

std::string JoinCategoryPath(const std::vector<std::string>& names) {
    std::string path;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) path += kPathSeparator;
        path += names[i];
    }
    return path;
}

std::string SubcategoryPath(std::string_view parentPath, std::string_view name) {
    if (parentPath.empty()) return std::string(name);
    std::string path(parentPath);
    path += kPathSeparator;
    path += name;
    return path;
}

std::vector<std::string> CategoryPathFields(std::string_view path) {
    std::vector<std::string> fields;
    while (true) {
        const std::size_t end = path.find(kPathSeparator);
        const std::string_view field = path.substr(0, end);
        // An empty field ends the path: "Work__Projects" yields only Work, "Work_" yields Work,
        // and an empty path yields no names.
        if (field.empty()) break;
        fields.emplace_back(field);
        // Without a further separator, substr has already taken the whole rest as the last name.
        if (end == std::string_view::npos) break;
        path.remove_prefix(end + 1);
    }
    return fields;
}

std::string CategoryPathFromItemPath(std::string_view itemPath) {
    std::string path(itemPath);
    std::replace(path.begin(), path.end(), '\\', kPathSeparator);
    return path;
}

std::string CategoryPathForDisplay(std::string_view categoryPath) {
    std::string path(categoryPath);
    std::replace(path.begin(), path.end(), kPathSeparator, '\\');
    return path;
}

}  // namespace common
