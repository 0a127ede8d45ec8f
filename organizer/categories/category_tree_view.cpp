/*
 * Copies categories between the tree widget and the store's nested nodes, and turns items into
 * paths and paths back into items. A path is followed one field at a time from the top level, each
 * step being a search among siblings through SiblingNamed. A null parent means the top level
 * throughout, so one loop serves both roots and nested items. Items belong to the widget, and
 * refilling it deletes them, so an item pointer must not be kept across FillCategoryTree.
 */
#include "organizer/categories/category_tree_view.h"

#include "common/ascii_case.h"
#include "common/category_path.h"
#include "platform/stored_text.h"

namespace {

// Recurses depth first and keeps the children in their order on screen; an item without children
// ends the recursion.
store::CategoryNode NodeOf(const QTreeWidgetItem* item) {
    store::CategoryNode node{CategoryNameOf(*item), {}};
    for (int i = 0; i < item->childCount(); ++i) node.children.push_back(NodeOf(item->child(i)));
    return node;
}

void AddNodes(QTreeWidget& tree, QTreeWidgetItem* parent,
              const std::vector<store::CategoryNode>& nodes, const QIcon& icon) {
    for (const store::CategoryNode& node : nodes) {
        QTreeWidgetItem* item = AddCategoryItem(tree, parent, node.name, icon);
        AddNodes(tree, item, node.children, icon);
    }
}

int ChildCount(const QTreeWidget& tree, const QTreeWidgetItem* parent) {
    return parent == nullptr ? tree.topLevelItemCount() : parent->childCount();
}

QTreeWidgetItem* Child(const QTreeWidget& tree, const QTreeWidgetItem* parent, int i) {
    return parent == nullptr ? tree.topLevelItem(i) : parent->child(i);
}

QTreeWidgetItem* MatchingChild(const QTreeWidget& tree, const QTreeWidgetItem* parent,
                               std::string_view name) {
    return SiblingNamed(tree, parent, name);
}

}  // namespace

std::string CategoryNameOf(const QTreeWidgetItem& item) {
    return platform::StoredText(item, 0);
}

void SetCategoryName(QTreeWidgetItem& item, std::string_view name) {
    platform::SetStoredText(item, 0, name);
}

std::vector<store::CategoryNode> CategoryNodes(const QTreeWidget& tree) {
    std::vector<store::CategoryNode> roots;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        roots.push_back(NodeOf(tree.topLevelItem(i)));
    return roots;
}

void FillCategoryTree(QTreeWidget& tree, const std::vector<store::CategoryNode>& roots,
                      const QIcon& icon) {
    // Painting is held back while the items are replaced, so the emptied or half-filled tree is
    // not drawn.
    tree.setUpdatesEnabled(false);
    tree.clear();
    AddNodes(tree, nullptr, roots, icon);
    tree.setUpdatesEnabled(true);
}

QTreeWidgetItem* AddCategoryItem(QTreeWidget& tree, QTreeWidgetItem* parent,
                                 const std::string& name, const QIcon& icon) {
    auto* item = parent == nullptr ? new QTreeWidgetItem(&tree) : new QTreeWidgetItem(parent);
    platform::SetStoredText(*item, 0, name);
    item->setIcon(0, icon);
    return item;
}

std::string ItemPathOf(const QTreeWidgetItem* item) {
    if (item == nullptr) return std::string();
    std::string path = CategoryNameOf(*item);
    // Climbs to the root and puts each ancestor in front: for C under B under A the path grows
    // from "C" to "B\C" to "A\B\C".
    for (const QTreeWidgetItem* p = item->parent(); p != nullptr; p = p->parent()) {
        path = CategoryNameOf(*p) + "\\" + path;
    }
    return path;
}

std::string CategoryPathOf(const QTreeWidgetItem* item) {
    return common::CategoryPathFromItemPath(ItemPathOf(item));
}

QTreeWidgetItem* FindSibling(QTreeWidget& tree, QTreeWidgetItem* parent, std::string_view name,
                             const QIcon& icon) {
    if (QTreeWidgetItem* found = MatchingChild(tree, parent, name)) return found;
    return AddCategoryItem(tree, parent, std::string(name), icon);
}

// Only the first field can add an item. In an empty tree "Work_Bills" adds "Work", finds it has no
// children and returns it; "Bills" is not made. If "Work" had only the child "Tax", the result
// would be null.
QTreeWidgetItem* FindCategory(QTreeWidget& tree, std::string_view path, const QIcon& icon) {
    std::vector<std::string> fields = common::CategoryPathFields(path);
    if (fields.empty()) return nullptr;
    QTreeWidgetItem* item = FindSibling(tree, nullptr, fields[0], icon);
    for (std::size_t i = 1; i < fields.size(); ++i) {
        if (item->childCount() == 0) break;
        item = MatchingChild(tree, item, fields[i]);
        if (item == nullptr) break;
    }
    tree.viewport()->update();
    return item;
}

// Unlike FindCategory, adds whatever is missing at each level: with "Work" present,
// "Work_Bills_2020" appends "Bills" and then "2020" below it.
void BuildLimb(QTreeWidget& tree, std::string_view path, const QIcon& icon) {
    std::vector<std::string> fields = common::CategoryPathFields(path);
    if (fields.empty()) return;
    QTreeWidgetItem* item = FindSibling(tree, nullptr, fields[0], icon);
    for (std::size_t i = 1; i < fields.size(); ++i) {
        // A category without children gets the new one as its first child; FindSibling
        // appends, which is the same there.
        item = FindSibling(tree, item, fields[i], icon);
    }
    tree.viewport()->update();
}

QTreeWidgetItem* LookupCategory(const QTreeWidget& tree, std::string_view path) {
    // Null serves first as the top-level parent. An empty path skips the loop, so it also gives
    // null.
    QTreeWidgetItem* item = nullptr;
    for (const std::string& field : common::CategoryPathFields(path)) {
        item = MatchingChild(tree, item, field);
        if (item == nullptr) return nullptr;
    }
    return item;
}

QTreeWidgetItem* InsertCategoryInAlphaOrder(QTreeWidget& tree, QTreeWidgetItem* parent,
                                            const std::string& name, const QIcon& icon) {
    const std::string upper = common::AsciiUppered(name);
    const int count = ChildCount(tree, parent);
    // Stays at the end unless some child sorts at or after the name. Between "Alpha" and "Gamma",
    // "beta" compares as "BETA" and goes to index 1.
    int at = count;
    for (int i = 0; i < count; ++i) {
        // Byte order, as an ordinal comparison of the upper-cased names gives.
        if (common::AsciiUppered(CategoryNameOf(*Child(tree, parent, i))) >= upper) {
            at = i;
            break;
        }
    }
    // Made without a parent, because a constructor that takes one would append the item at once
    // and leave no choice of position.
    auto* item = new QTreeWidgetItem();
    platform::SetStoredText(*item, 0, name);
    item->setIcon(0, icon);
    if (parent == nullptr) {
        tree.insertTopLevelItem(at, item);
    } else {
        parent->insertChild(at, item);
    }
    return item;
}

QTreeWidgetItem* SiblingNamed(const QTreeWidget& tree, const QTreeWidgetItem* parent,
                              std::string_view name, const QTreeWidgetItem* except) {
    for (int i = 0; i < ChildCount(tree, parent); ++i) {
        QTreeWidgetItem* item = Child(tree, parent, i);
        // The exception is told by pointer, not by name, so another sibling with the same name as
        // the excepted item is still found.
        if (item != except && common::SameIgnoringAsciiCase(CategoryNameOf(*item), name)) {
            return item;
        }
    }
    return nullptr;
}

void SelectCategoryItem(QTreeWidget& tree, QTreeWidgetItem* item) {
    for (QTreeWidgetItem* p = item != nullptr ? item->parent() : nullptr; p != nullptr;
         p = p->parent()) {
        p->setExpanded(true);
    }
    // A null item leaves the tree with no current item.
    tree.setCurrentItem(item);
    if (item != nullptr) tree.scrollToItem(item);
}
