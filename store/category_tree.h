// The category tree as the store keeps it: a plain tree of names, its text file (one
// category a line, indented one blank per level, CR LF) and the path of a category.
// The programs copy this tree to and from their tree views.
#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "store/file_access.h"

namespace store {

struct CategoryNode {
    std::string name;  // UTF-8
    std::vector<CategoryNode> children;

    bool operator==(const CategoryNode&) const = default;
};

// A tree file line more than one level deeper than the line before it.
class ETreeFormatError : public std::runtime_error {
  public:
    ETreeFormatError() : std::runtime_error("Invalid tree view format") {}
};

// The file's text for a tree: each category before its children, (level - 1) blanks, the
// name and CR LF; an empty tree gives an empty text. A name is written with CR and LF turned
// into blanks and without leading blanks, since either would change the tree read back.
std::string TreeToText(const std::vector<CategoryNode>& roots);

// Replaces roots with the tree of a file's text. Lines end at CR LF, CR or LF. The first
// line is a top-level category whatever its indent; each later line may go at most one level
// deeper than the one before. Throws ETreeFormatError on a deeper line, leaving in roots the
// categories read before it.
void TextToTree(std::string_view text, std::vector<CategoryNode>& roots);

// Writes the tree to a new file beside path and renames it over path, so a failed write
// leaves the old file as it was. Throws EFileStreamError.
void SaveTreeToFile(FileEnv& env, const std::string& path, const std::vector<CategoryNode>& roots);

// A tree file longer than this is not one (a link to a device, say): it is not read.
inline constexpr std::size_t kMaxTreeFileBytes = 8u << 20;

// Reads the tree from a file. Throws EFileStreamError when the file cannot be opened or read
// (also when it is longer than kMaxTreeFileBytes), ETreeFormatError as TextToTree.
std::vector<CategoryNode> LoadTreeFromFile(FileEnv& env, const std::string& path);
// The same into roots, which keeps the categories read before a format error.
void LoadTreeFromFile(FileEnv& env, const std::string& path, std::vector<CategoryNode>& roots);

// A line's level (1 + the number of leading blanks; tabs do not count) and the line without
// those blanks.
struct IndentedLine {
    std::size_t level;
    std::string_view name;
};
IndentedLine ParseIndent(std::string_view line);

// The path of a category: the names from its top-level ancestor down to itself, joined by
// "\"; empty for the (hidden) root, which has no names.
std::string ItemPath(std::span<const std::string> names);
// The same for the category reached from roots by child positions (one position per level);
// throws std::out_of_range for a position that does not exist.
std::string ItemPath(const std::vector<CategoryNode>& roots,
                     std::span<const std::size_t> positions);

}  // namespace store
