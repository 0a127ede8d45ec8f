/*
 * Gives the rest of the window a view of the category tree through its item model, along with the
 * current selection and drops. Categories and Holds read the model afresh on each call, while the
 * selected path is a stored copy that changes only through SetSelected.
 */
#include "organizer/category_tree_state.h"

#include <QAbstractItemModel>

#include "common/ascii_case.h"
#include "common/category_path.h"
#include "platform/stored_text.h"

namespace {

std::vector<store::CategoryNode> NodesUnder(const QAbstractItemModel& tree,
                                            const QModelIndex& parent) {
    std::vector<store::CategoryNode> nodes;
    const int count = tree.rowCount(parent);
    nodes.reserve(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        const QModelIndex item = tree.index(row, 0, parent);
        nodes.push_back({platform::StoredText(item), NodesUnder(tree, item)});
    }
    return nodes;
}

}  // namespace

CategoryTreeState::CategoryTreeState(const QAbstractItemModel& tree, QObject* parent)
    : QObject(parent), tree_(tree) {}

std::vector<store::CategoryNode> CategoryTreeState::Categories() const {
    return NodesUnder(tree_, QModelIndex());
}

bool CategoryTreeState::Holds(std::string_view path) const {
    const std::vector<std::string> fields = common::CategoryPathFields(path);
    if (fields.empty()) return false;
    // An invalid index is the model's root, so the first field is sought among the top-level
    // categories.
    QModelIndex parent;
    for (const std::string& field : fields) {
        QModelIndex match;
        for (int row = 0; row < tree_.rowCount(parent) && !match.isValid(); ++row) {
            const QModelIndex item = tree_.index(row, 0, parent);
            // The first match is final: if two siblings differ only in case, the children of the
            // second are not searched.
            if (common::SameIgnoringAsciiCase(platform::StoredText(item), field)) match = item;
        }
        if (!match.isValid()) return false;
        parent = match;
    }
    return true;
}

void CategoryTreeState::SetSelected(std::optional<std::string> path) {
    // Setting the same path again emits nothing. On a change the value is stored before the
    // signal, so a slot that calls Selected() gets the new path.
    if (path == selected_) return;
    selected_ = std::move(path);
    emit selectedChanged();
}

void CategoryTreeState::DropText(const std::string& categoryPath, const std::string& text) {
    emit textDropped(categoryPath, text);
}

void CategoryTreeState::DropFiles(const std::string& categoryPath,
                                  const std::vector<std::string>& fileNames) {
    emit filesDropped(categoryPath, fileNames);
}
