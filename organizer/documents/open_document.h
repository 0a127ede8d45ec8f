// What the areas of the main window share about the document in the editor: the key it was
// opened under (a save writes there, whatever category is current meanwhile), its row in the
// document list, whether it is being loaded or saved, the key of a damaged record that must
// never be written over, and the busy count of the database operations.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "common/busy_count.h"
#include "common/document_key.h"

// The key a document has once a category above it is renamed (the key itself when it does
// not lie under that category).
inline std::string KeyAfterCategoryRename(const std::string& key, const std::string& oldPath,
                                          const std::string& newPath) {
    const std::string oldPrefix = common::CategoryKeyPrefix(oldPath);
    if (key.size() < oldPrefix.size() ||
        !common::SameDocumentKey(key.substr(0, oldPrefix.size()), oldPrefix)) {
        return key;
    }
    return common::CutKey(common::CategoryKeyPrefix(newPath) + key.substr(oldPrefix.size()));
}

class OpenDocument {
  public:
    bool IsOpen() const { return rowId_ != 0; }
    // The key the open document was opened or last stored under; empty when none is open.
    const std::string& Key() const { return key_; }
    // The list row that shows it (its row id; 0 when the editor holds none).
    int RowId() const { return rowId_; }

    void Open(std::string key, int rowId) {
        key_ = std::move(key);
        rowId_ = rowId;
        inDatabase = false;
        goneSaid = false;
    }
    void Close() {
        key_.clear();
        rowId_ = 0;
        inDatabase = false;
        goneSaid = false;
    }
    // The document was renamed: later saves go to its new key.
    void Rekey(std::string key) {
        if (IsOpen()) key_ = std::move(key);
    }
    // A category was renamed: the open document follows when it lies under it.
    void RenameCategory(const std::string& oldPath, const std::string& newPath) {
        if (!key_.empty()) key_ = KeyAfterCategoryRename(key_, oldPath, newPath);
        if (!damagedKey_.empty())
            damagedKey_ = KeyAfterCategoryRename(damagedKey_, oldPath, newPath);
    }

    // The open document's record is damaged: the editor never held its text.
    void MarkDamaged(std::string key) { damagedKey_ = std::move(key); }
    void ClearDamaged() { damagedKey_.clear(); }
    const std::string& DamagedKey() const { return damagedKey_; }
    bool IsDamaged(const std::string& key) const {
        return !damagedKey_.empty() && common::SameDocumentKey(key, damagedKey_);
    }

    // The open document's record was read from the database or stored there: a save
    // that finds its key gone says so rather than writing it anew.
    bool inDatabase = false;
    // That its record is gone has been said since it was opened.
    bool goneSaid = false;
    bool loading = false;
    bool saving = false;
    common::BusyCount& Busy() { return busy_; }
    const common::BusyCount& Busy() const { return busy_; }
    // Something that may reach the database must not start now: one is running (its
    // progress lets events through), or a document is being loaded or saved.
    bool Occupied() const { return busy_.Busy() || loading || saving; }

  private:
    std::string key_;
    int rowId_ = 0;
    std::string damagedKey_;
    common::BusyCount busy_;
};
