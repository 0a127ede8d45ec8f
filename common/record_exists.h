// Whether the document database holds a record under a key: the test that unique naming and
// renaming make before they store a document.
#pragma once

#include <string>

#include "store/qdb.h"

namespace common {

// Opens the database file with db (a fresh component; the file is made when missing), looks
// the key up, cut as keys are, and closes the file again. Database errors pass to the caller.
bool RecordExists(store::TQDB& db, const std::string& databasePath, const std::string& key);

}  // namespace common
