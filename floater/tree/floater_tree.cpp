/*
 * Converts category nodes into tree items and back by recursion, and translates between an item
 * and its "_"-joined path. Names are written and read through the stored-text helpers, while
 * lookups compare the displayed text in lower case. FindCategory resolves its first field with
 * FindSibling, which may add an item, and then descends through existing children only.
 */
#include "floater/tree/floater_tree.h"

#include "common/category_path.h"
#include "common/text_decoding.h"
#include "platform/stored_text.h"

namespace floater {

namespace {

void AddChildren(QTreeWidget& tree, QTreeWidgetItem* parent,
                 const std::vector<store::CategoryNode>& nodes, const QIcon& icon) {
    for (const store::CategoryNode& node : nodes) {
        auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
        platform::SetStoredText(*item, 0, node.name);
        item->setIcon(0, icon);
        AddChildren(tree, item, node.children, icon);
    }
}

store::CategoryNode NodeOf(const QTreeWidgetItem& item) {
    store::CategoryNode node{platform::StoredText(item, 0), {}};
    for (int i = 0; i < item.childCount(); ++i) node.children.push_back(NodeOf(*item.child(i)));
    return node;
}

bool SameInLowerCase(const QTreeWidgetItem& item, const QString& name) {
    return item.text(0).toLower() == name.toLower();
}

}  // namespace

void FillTree(QTreeWidget& tree, const std::vector<store::CategoryNode>& roots, const QIcon& icon) {
    // Clearing deletes the old items, so item pointers kept from before a refill must not be used
    // afterwards.
    tree.clear();
    AddChildren(tree, nullptr, roots, icon);
}

std::vector<store::CategoryNode> TreeNodes(const QTreeWidget& tree) {
    std::vector<store::CategoryNode> roots;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        roots.push_back(NodeOf(*tree.topLevelItem(i)));
    return roots;
}

std::string GetCategoryPath(const QTreeWidgetItem* item) {
    std::vector<std::string> names;
    // Climbs to the root, putting each name in front: C under B under A gives A, B, C. A null item
    // leaves the list empty.
    for (; item != nullptr; item = item->parent())
        names.insert(names.begin(), platform::StoredText(*item, 0));
    return common::JoinCategoryPath(names);
}

QTreeWidgetItem* FindSibling(QTreeWidget& tree, QTreeWidgetItem* parent, std::string_view name,
                             const QIcon& icon) {
    const QString wanted = common::TextFromBytes(name);
    const int count = parent != nullptr ? parent->childCount() : tree.topLevelItemCount();
    // Among names that differ only in case, the first in the row wins.
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* item = parent != nullptr ? parent->child(i) : tree.topLevelItem(i);
        if (SameInLowerCase(*item, wanted)) return item;
    }
    auto* item = parent != nullptr ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(&tree);
    platform::SetStoredText(*item, 0, name);
    item->setIcon(0, icon);
    return item;
}

QTreeWidgetItem* FindCategory(QTreeWidget& tree, std::string_view path, const QIcon& icon) {
    const std::vector<std::string> fields = common::CategoryPathFields(path);
    if (fields.empty()) return nullptr;
    QTreeWidgetItem* current = FindSibling(tree, nullptr, fields[0], icon);
    for (std::size_t f = 1; f < fields.size(); ++f) {
        // The position stays put, so the remaining fields are passed over too: "A_B_C" gives A
        // when A has no children.
        if (current->childCount() == 0) continue;
        const QString wanted = common::TextFromBytes(fields[f]);
        QTreeWidgetItem* match = nullptr;
        for (int i = 0; i < current->childCount() && match == nullptr; ++i) {
            if (SameInLowerCase(*current->child(i), wanted)) match = current->child(i);
        }
        // A top-level item just added has no children, so null can only come from below an
        // existing one.
        if (match == nullptr) return nullptr;
        current = match;
    }
    tree.viewport()->update();
    return current;
}

}  // namespace floater
