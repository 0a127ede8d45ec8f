// Freeing a database component after an operation on it failed.
#pragma once

#include <memory>

#include "store/qdb.h"

// The failure is already on its way to the user: a close that fails again while the
// component is freed is not reported a second time.
inline void DiscardAfterFailure(std::unique_ptr<store::TQDB>& db) {
    if (db == nullptr) return;
    db->OnCloseError = nullptr;
    db.reset();
}
