// The category tree's shared state reads the tree through its model: the categories with the
// bytes of their stored names, and whether a path is held, by the same name rule as the tree.
#include "organizer/category_tree_state.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QTreeWidget>

#include "organizer/categories/category_tree_view.h"

namespace {

class CategoryTreeStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QTreeWidgetItem* work = AddCategoryItem(tree_, nullptr, "Work", icon_);
        AddCategoryItem(tree_, work, "Plans", icon_);
        // A name from a tree file that is not UTF-8 keeps its bytes.
        AddCategoryItem(tree_, work, "Caf\xe9", icon_);
        AddCategoryItem(tree_, nullptr, "\xc3\x84rger", icon_);
    }

    QIcon icon_;
    QTreeWidget tree_;
    CategoryTreeState state_{*tree_.model()};
};

TEST_F(CategoryTreeStateTest, CategoriesAreTheTreesWithTheirStoredBytes) {
    using store::CategoryNode;
    const std::vector<CategoryNode> expected = {
        {"Work", {{"Plans", {}}, {"Caf\xe9", {}}}},
        {"\xc3\x84rger", {}},
    };
    EXPECT_EQ(state_.Categories(), expected);
    // A name changed in the tree since is read as it is now.
    tree_.topLevelItem(0)->setText(0, "Jobs");
    EXPECT_EQ(state_.Categories()[0].name, "Jobs");
}

TEST_F(CategoryTreeStateTest, HoldsAPathWhoseNamesMatchApartFromTheCaseOfAToZ) {
    const struct {
        const char* path;
        bool held;
    } cases[] = {
        {"Work", true},
        {"wORK_plans", true},
        {"Work_Caf\xe9", true},
        {"Work_CAF\xe9", true},
        {"\xc3\x84rger", true},
        // Only A to Z have a case here.
        {"\xc3\xa4rger", false},
        {"Plans", false},
        {"Work_Missing", false},
        {"Work_Plans_Deeper", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(state_.Holds(c.path), c.held) << c.path;
    }
}

}  // namespace
