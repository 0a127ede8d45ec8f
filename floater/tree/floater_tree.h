// The floater's category trees (the window's and the importer's copy): filling them from the
// organizer's tree file, the "_"-joined path of a category, and finding a category by path
// the floater's way.
#pragma once

#include <QIcon>
#include <QTreeWidget>
#include <string>
#include <string_view>
#include <vector>

#include "store/category_tree.h"

namespace floater {

// Replaces the tree's items; every item gets the icon.
void FillTree(QTreeWidget& tree, const std::vector<store::CategoryNode>& roots, const QIcon& icon);
std::vector<store::CategoryNode> TreeNodes(const QTreeWidget& tree);

// The names from the item's top-level ancestor down to it, joined by "_".
std::string GetCategoryPath(const QTreeWidgetItem* item);

// The first item of the row (the children of parent, the top level when null) whose name
// equals name in lower case; a new last item of the row when none does.
QTreeWidgetItem* FindSibling(QTreeWidget& tree, QTreeWidgetItem* parent, std::string_view name,
                             const QIcon& icon);
// The category of a "_"-joined path, read up to its first empty field. A missing top-level
// category is added to the tree (in memory); a field below a category without children is
// passed over; a category whose children all differ from the field gives null.
QTreeWidgetItem* FindCategory(QTreeWidget& tree, std::string_view path, const QIcon& icon);

}  // namespace floater
