// What the areas of the main window share about the category tree: the categories it holds
// (read from the tree's model) and the selected one, and what is dropped on a category. The
// categories area, which owns the tree, keeps the selection here up to date; the other areas
// read it and follow its signals rather than reaching into the tree.
#pragma once

#include <QObject>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/category_tree.h"

class QAbstractItemModel;

class CategoryTreeState : public QObject {
    Q_OBJECT

  public:
    // tree: the category tree's model, one category an item, its name in the first column.
    explicit CategoryTreeState(const QAbstractItemModel& tree, QObject* parent = nullptr);

    // The categories as the tree holds them now.
    std::vector<store::CategoryNode> Categories() const;
    // Whether the tree holds the category of a "_"-joined path, each name matched apart from
    // the case of A to Z; never for the empty path.
    bool Holds(std::string_view path) const;

    // The "_"-joined path of the selected category; none when no category is selected.
    const std::optional<std::string>& Selected() const { return selected_; }
    bool HasSelection() const { return selected_.has_value(); }
    // The selected category's path, empty when none is selected.
    std::string SelectedPath() const { return selected_.value_or(std::string()); }
    void SetSelected(std::optional<std::string> path);

    // Text or files (their absolute paths) were dropped on the tree: on the category of that
    // path, or on empty space (an empty path).
    void DropText(const std::string& categoryPath, const std::string& text);
    void DropFiles(const std::string& categoryPath, const std::vector<std::string>& fileNames);

  signals:
    void selectedChanged();
    void textDropped(const std::string& categoryPath, const std::string& text);
    void filesDropped(const std::string& categoryPath, const std::vector<std::string>& fileNames);

  private:
    const QAbstractItemModel& tree_;
    std::optional<std::string> selected_;
};
