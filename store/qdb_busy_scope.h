// Marks a TQDB as in the middle of a long operation, during which event hooks may run
// other code; a call that comes back into the same database then is refused.
#pragma once

#include "store/qdb.h"

namespace store {

inline constexpr const char* kBusyMessage = "The database is busy";

class BusyScope {
  public:
    explicit BusyScope(TQDB& db) : db_(db) {
        if (db_.busy_) throw EQDBBusy(kBusyMessage);
        db_.busy_ = true;
    }
    ~BusyScope() { db_.busy_ = false; }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    TQDB& db_;
};

}  // namespace store
