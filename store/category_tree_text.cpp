// The text format of the category tree file.
#include <algorithm>

#include "store/category_tree.h"

namespace store {
namespace {

// A name as it can be read back: a CR or LF would split the line, and leading blanks would
// be taken for indentation (possibly making the whole file unreadable).
std::string_view WritableName(const std::string& name, std::string& scratch) {
    if (name.find_first_of("\r\n") == std::string::npos && (name.empty() || name[0] != ' ')) {
        return name;
    }
    scratch = name;
    for (char& c : scratch) {
        if (c == '\r' || c == '\n') c = ' ';
    }
    scratch.erase(0, std::min(scratch.find_first_not_of(' '), scratch.size()));
    return scratch;
}

}  // namespace

std::string TreeToText(const std::vector<CategoryNode>& roots) {
    std::string text;
    std::string scratch;
    // Pre-order walk with an explicit stack: a tree read from a file can be deep.
    struct Frame {
        const std::vector<CategoryNode>* siblings;
        std::size_t next;
    };
    std::vector<Frame> stack{{&roots, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.siblings->size()) {
            stack.pop_back();
            continue;
        }
        const CategoryNode& node = (*top.siblings)[top.next++];
        text.append(stack.size() - 1, ' ');
        text.append(WritableName(node.name, scratch));
        text.append("\r\n");
        if (!node.children.empty()) stack.push_back({&node.children, 0});
    }
    return text;
}

IndentedLine ParseIndent(std::string_view line) {
    std::size_t blanks = 0;
    while (blanks < line.size() && line[blanks] == ' ') ++blanks;
    return {blanks + 1, line.substr(blanks)};
}

void TextToTree(std::string_view text, std::vector<CategoryNode>& roots) {
    roots.clear();
    // open[i] is the list that takes the next category of level i + 1: open[0] the top level,
    // open[i] the children of the last category of level i. Adding to open[i] can move the
    // categories of level i + 1 and so invalidates only the deeper entries, which are dropped
    // right after.
    std::vector<std::vector<CategoryNode>*> open{&roots};
    std::size_t pos = 0;
    bool first = true;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        const IndentedLine line = ParseIndent(text.substr(pos, end - pos));
        // The line end: CR LF, CR or LF; one at the very end adds no empty line.
        pos = end;
        if (pos < text.size()) {
            const bool cr = text[pos] == '\r';
            ++pos;
            if (cr && pos < text.size() && text[pos] == '\n') ++pos;
        }

        // The level of the line before in the tree is open.size() - 1.
        const std::size_t level = first ? 1 : line.level;
        first = false;
        if (level > open.size()) throw ETreeFormatError();
        std::vector<CategoryNode>& siblings = *open[level - 1];
        siblings.push_back({std::string(line.name), {}});
        open.resize(level);
        open.push_back(&siblings.back().children);
    }
}

}  // namespace store
