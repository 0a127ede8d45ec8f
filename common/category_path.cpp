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
