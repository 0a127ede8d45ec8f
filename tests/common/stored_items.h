// What a database file really holds, read past the repositories: for tests that check what a
// program stored. A missing file holds nothing (and is not made by the reading).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/document_record.h"
#include "store/qdb.h"

// Each key with its stored value, as the file holds them.
inline std::map<std::string, std::string> StoredItems(const std::string& path) {
    std::map<std::string, std::string> items;
    if (!std::filesystem::exists(path)) return items;
    store::TQDB db;
    db.SetFileName(path);
    std::vector<std::string> keys;
    db.ListKeys(keys);
    for (const std::string& key : keys) {
        EXPECT_TRUE(db.LocateKey(key)) << key;
        db.ReadItem(items[key]);
    }
    db.Close();
    return items;
}

// Each key with its document record.
inline std::map<std::string, common::DocumentRecord> StoredDocuments(const std::string& path) {
    std::map<std::string, common::DocumentRecord> documents;
    for (const auto& [key, value] : StoredItems(path))
        documents[key] = common::DecodeDocumentRecord(value);
    return documents;
}
