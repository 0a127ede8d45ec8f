// The category tree widget and the store's tree of names: copying one into the other, the
// path of an item, and finding or making a category by its "_"-joined path.
#pragma once

#include <QIcon>
#include <QTreeWidget>
#include <string>
#include <string_view>
#include <vector>

#include "store/category_tree.h"

// A category item shows its name and keeps it as the tree file or the keys hold it: paths,
// keys and tree lines are made of the stored names, so a name that is not UTF-8 keeps its
// bytes until the user renames the category.
std::string CategoryNameOf(const QTreeWidgetItem& item);
void SetCategoryName(QTreeWidgetItem& item, std::string_view name);

std::vector<store::CategoryNode> CategoryNodes(const QTreeWidget& tree);
// Replaces the tree's items; every item gets the icon.
void FillCategoryTree(QTreeWidget& tree, const std::vector<store::CategoryNode>& roots,
                      const QIcon& icon);

// Appends a category as the last child of parent, or as the last top-level category when
// parent is null.
QTreeWidgetItem* AddCategoryItem(QTreeWidget& tree, QTreeWidgetItem* parent,
                                 const std::string& name, const QIcon& icon);

// The names from the item's top-level ancestor down to it, joined by "\".
std::string ItemPathOf(const QTreeWidgetItem* item);
// The same joined by "_": the category path that document keys begin with.
std::string CategoryPathOf(const QTreeWidgetItem* item);

// The first child of parent (top level when null) whose name equals name apart from the
// case of A to Z; appended as the last child when there is none.
QTreeWidgetItem* FindSibling(QTreeWidget& tree, QTreeWidgetItem* parent, std::string_view name,
                             const QIcon& icon);
// The category of a "_"-joined path, read up to its first empty field. A missing top-level
// category is appended; a category without children ends the search as the result; a
// category with children none of which matches gives null.
QTreeWidgetItem* FindCategory(QTreeWidget& tree, std::string_view path, const QIcon& icon);
// Makes every category of a "_"-joined path exist.
void BuildLimb(QTreeWidget& tree, std::string_view path, const QIcon& icon);
// The category whose every name matches the path's fields apart from the case of A to Z;
// null when any is missing. Never adds a category.
QTreeWidgetItem* LookupCategory(const QTreeWidget& tree, std::string_view path);

// Inserts a category among the children of parent (top level when null) in front of the
// first child whose upper-cased name (a to z only) is not less than the upper-cased name, so
// a name that a child already has goes in front of that child.
QTreeWidgetItem* InsertCategoryInAlphaOrder(QTreeWidget& tree, QTreeWidgetItem* parent,
                                            const std::string& name, const QIcon& icon);
// A child of parent (top level when null) other than except whose name equals name apart
// from the case of A to Z; null when there is none.
QTreeWidgetItem* SiblingNamed(const QTreeWidget& tree, const QTreeWidgetItem* parent,
                              std::string_view name, const QTreeWidgetItem* except = nullptr);
// Makes the item the selected one, its ancestors expanded so that it can be seen.
void SelectCategoryItem(QTreeWidget& tree, QTreeWidgetItem* item);
