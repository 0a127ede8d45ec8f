// One document of the document list as values: what the repository listed for it, or what a
// new document starts with. The list shows these values; it keeps no other copy of them.
#pragma once

#include <optional>
#include <string>

#include "common/date_time.h"

struct DocumentRow {
    // The record's key, and the name in it (the bytes as the key holds them).
    std::string key;
    std::string name;
    // None where the record holds no date, or a text that does not read as one.
    std::optional<common::DateTime> reminder;
    std::optional<common::DateTime> modified;
    std::optional<common::DateTime> created;
    // The picture of the row, written into the record's header.
    int imageIndex = 0;
};
