#include "common/record_exists.h"

#include "common/document_key.h"

namespace common {

bool RecordExists(store::TQDB& db, const std::string& databasePath, const std::string& key) {
    db.SetFileName(databasePath);
    bool found = db.LocateKey(CutKey(key));
    // Closed here rather than by the destructor, so a failed write reaches the caller.
    db.Close();
    return found;
}

}  // namespace common
