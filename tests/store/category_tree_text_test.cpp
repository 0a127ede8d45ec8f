/*
 * Checks the text form of a category tree in both directions, and the item paths taken from such a
 * tree. TreeToText writes a line per category, indented by one blank for each level below the top,
 * and TextToTree rebuilds the tree from those indents. The table tests read a text and write it
 * back for comparison, so they rest on the writer that the first tests compare with literal text.
 * Malformed input must leave the categories read so far.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/category_tree.h"

namespace store {
namespace {

using Tree = std::vector<CategoryNode>;

// Both parts are moved into the node, name first and then children, so calls can be nested to
// spell out a whole tree.
CategoryNode Node(std::string name, Tree children = {}) {
    return {std::move(name), std::move(children)};
}

TEST(CategoryTreeTextTest, WritesOneIndentedLinePerCategoryInPreOrder) {
    const Tree tree{Node("A", {Node("C", {Node("D")}), Node("E")}), Node("B")};
    EXPECT_EQ(TreeToText(tree), "A\r\n C\r\n  D\r\n E\r\nB\r\n");
    EXPECT_EQ(TreeToText({}), "");
}

TEST(CategoryTreeTextTest, ReadsBackWhatItWrites) {
    const Tree tree{Node("Caf\xC3\xA9", {Node("\xD0\x9A\xD0\xBD\xD0\xB8\xD0\xB3\xD0\xB8"),
                                         Node("\xE6\x97\xA5\xE6\x9C\xAC", {Node("x y")})}),
                    Node("Default Category"), Node("")};
    // The old content makes the comparison below also prove that reading replaces the tree and
    // does not add to it.
    Tree back{Node("stale")};
    TextToTree(TreeToText(tree), back);
    EXPECT_EQ(back, tree);
}

TEST(CategoryTreeTextTest, NamesThatWouldChangeTheTreeAreWrittenReadably) {
    // A line break would split the category, leading blanks would move it a level down.
    const Tree tree{Node("A"), Node("  B\r\nC\nD")};
    // The two leading blanks are dropped and CR and LF each become a blank, so CR LF leaves two
    // blanks after B and the lone LF leaves one after C.
    EXPECT_EQ(TreeToText(tree), "A\r\nB  C D\r\n");
}

struct LoadCase {
    const char* label;
    // Being a std::string, it can carry a NUL byte, provided the case gives the length, as the one
    // with 9 bytes does.
    std::string text;
    std::string canonical;  // the tree read, written back
};

class TextToTreeTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(TextToTreeTest, BuildsTheTree) {
    Tree tree;
    TextToTree(GetParam().text, tree);
    EXPECT_EQ(TreeToText(tree), GetParam().canonical);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextToTreeTest,
    ::testing::Values(LoadCase{"Empty", "", ""},
                      LoadCase{"LfOnly", "A\n C\nB\n", "A\r\n C\r\nB\r\n"},
                      LoadCase{"CrOnly", "A\r C\rB", "A\r\n C\r\nB\r\n"},
                      LoadCase{"NoFinalLineEnd", "A\r\n C", "A\r\n C\r\n"},
                      LoadCase{"OneLineEndIsOneEmptyName", "\r\n", "\r\n"},
                      LoadCase{"BlankLinesAreEmptyNames", "A\r\n\r\n\n", "A\r\n\r\n\r\n"},
                      LoadCase{"FirstLineIndentedIsTopLevel", "   A\r\n B\r\nC\r\n",
                               "A\r\n B\r\nC\r\n"},
                      LoadCase{"UpSeveralLevels", "A\r\n B\r\n  C\r\n   D\r\n E\r\n",
                               "A\r\n B\r\n  C\r\n   D\r\n E\r\n"},
                      LoadCase{"TabsAreNotIndentation", "A\r\n\tB\r\n", "A\r\n\tB\r\n"},
                      LoadCase{"BlanksOnlyLineIsAnEmptyChild", "A\r\n \r\n", "A\r\n \r\n"},
                      LoadCase{"NulAndNonUtf8BytesKept", std::string("A\0B\r\n \xFF\r\n", 9),
                               std::string("A\0B\r\n \xFF\r\n", 9)}),
    [](const ::testing::TestParamInfo<LoadCase>& info) { return info.param.label; });

struct MalformedCase {
    const char* label;
    std::string text;
    std::string kept;  // the categories read before the bad line
};

class MalformedTreeTextTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedTreeTextTest, RejectsALineTooDeepAndKeepsTheLinesBefore) {
    // The old node must be gone even though the reading fails.
    Tree tree{Node("stale")};
    try {
        TextToTree(GetParam().text, tree);
        // FAIL also returns from the test body, so the kept categories are compared only after the
        // expected exception.
        FAIL() << "no error";
    } catch (const ETreeFormatError& e) {
        EXPECT_STREQ(e.what(), "Invalid tree view format");
    }
    EXPECT_EQ(TreeToText(tree), GetParam().kept);
}

// A line may go at most one level below the line before it. In DeepAfterGoingUp, C reached level 3
// but D returned to level 1, so the two blanks before E ask for level 3 where 2 is the limit.
INSTANTIATE_TEST_SUITE_P(
    Table, MalformedTreeTextTest,
    ::testing::Values(MalformedCase{"TwoLevelsDeeper", "A\r\n  B\r\nC\r\n", "A\r\n"},
                      MalformedCase{"DeepAfterGoingUp", "A\r\n B\r\n  C\r\nD\r\n  E\r\n",
                                    "A\r\n B\r\n  C\r\nD\r\n"},
                      // The first line is level 1 in the tree, whatever its indent in the file.
                      MalformedCase{"JudgedAgainstTheTreeLevel", "  A\r\n   B\r\n", "A\r\n"},
                      MalformedCase{"LfOnly", "A\n B\n   C\n", "A\r\n B\r\n"}),
    [](const ::testing::TestParamInfo<MalformedCase>& info) { return info.param.label; });

TEST(CategoryTreeTextTest, ADeepTreeNeedsNoDeepRecursion) {
    std::string text;
    // Each line is one blank deeper than the last, so the 3000 categories form a single chain.
    for (int level = 0; level < 3000; ++level) text += std::string(level, ' ') + "x\n";
    Tree tree;
    TextToTree(text, tree);
    const std::string saved = TreeToText(tree);
    EXPECT_EQ(saved.size(), text.size() + 3000);  // CR LF in place of LF
}

TEST(ItemPathTest, JoinsTheNamesFromTheTopWithBackslashes) {
    EXPECT_EQ(ItemPath(std::vector<std::string>{}), "");
    EXPECT_EQ(ItemPath(std::vector<std::string>{"A"}), "A");
    EXPECT_EQ(ItemPath(std::vector<std::string>{"A", "B", "C"}), "A\\B\\C");

    const Tree tree{Node("A", {Node("B", {Node("C")})}), Node("D", {Node("E")})};
    EXPECT_EQ(ItemPath(tree, std::vector<std::size_t>{}), "");
    // Each index picks a child among those of the node chosen before it, starting at the top: 0 is
    // A, 0 below it is B, and 0 below that is C.
    EXPECT_EQ(ItemPath(tree, std::vector<std::size_t>{0, 0, 0}), "A\\B\\C");
    EXPECT_EQ(ItemPath(tree, std::vector<std::size_t>{1, 0}), "D\\E");
    // D has a single child, so index 1 below it must throw and not yield a shortened path.
    EXPECT_THROW(ItemPath(tree, std::vector<std::size_t>{1, 1}), std::out_of_range);
}

}  // namespace
}  // namespace store
