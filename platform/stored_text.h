// Items of the tree and list views that show stored bytes: a category name from the tree
// file, a document name or a category path from a key. The item shows the text that the
// bytes stand for (the text rule of common/text_decoding.h) and keeps the bytes themselves,
// so that what is read back to build a key or a tree line is the stored name, never the
// shown text turned back into bytes.
#pragma once

#include <string>
#include <string_view>

class QComboBox;
class QModelIndex;
class QTreeWidgetItem;

namespace platform {

void SetStoredText(QTreeWidgetItem& item, int column, std::string_view bytes);
// The bytes the column was given; the shown text as UTF-8 where it was set otherwise, also
// where it was changed since.
std::string StoredText(const QTreeWidgetItem& item, int column);
// The same read through the view's model, for those that are given the model only.
std::string StoredText(const QModelIndex& index);

// The same for the entries of a combo box: an entry showing the bytes' text, and the bytes of
// what the box holds (those of the entry whose text it shows, else the text as typed).
void AddStoredEntry(QComboBox& box, std::string_view bytes);
std::string StoredEntry(const QComboBox& box);

}  // namespace platform
