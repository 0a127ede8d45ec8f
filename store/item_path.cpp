/*
 * Builds backslash-separated category paths, from given names or by walking child positions down
 * from the roots.
 */
#include "store/category_tree.h"

namespace store {

std::string ItemPath(std::span<const std::string> names) {
    std::string path;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) path += '\\';
        path += names[i];
    }
    return path;
}

std::string ItemPath(const std::vector<CategoryNode>& roots,
                     std::span<const std::size_t> positions) {
    std::vector<std::string> names;
    const std::vector<CategoryNode>* level = &roots;
    for (const std::size_t p : positions) {
        // Throws std::out_of_range for a position beyond its level; {1, 0} names the second root,
        // then its first child.
        const CategoryNode& node = level->at(p);
        names.push_back(node.name);
        level = &node.children;
    }
    return ItemPath(names);
}

}  // namespace store
