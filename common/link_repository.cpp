#include "common/link_repository.h"

#include <limits>

#include "common/busy_count.h"
#include "common/document_record.h"
#include "fileio/database_lock.h"
#include "store/qdb.h"

namespace common {

LinkRepository::LinkRepository(DatabaseFactory factory, BusyCount* busy,
                               fileio::DatabaseLocks& locks, std::string path)
    : factory_(std::move(factory)), busy_(busy), locks_(locks), path_(std::move(path)) {}

template <class Body>
auto LinkRepository::Use(Body&& body) {
    BusyScope scope(busy_);
    std::unique_ptr<store::TQDB> db = factory_();
    try {
        return body(*db);
    } catch (...) {
        // The failure is on its way to the caller: a close that fails again as the component
        // goes is not reported a second time.
        db->OnCloseError = nullptr;
        db.reset();
        throw;
    }
}

void LinkRepository::Store(std::string_view link, const LinkRecord& record) {
    const std::string key = LinkKey(link);
    const std::string value = EncodeLinkRecord(record);
    Use([&](store::TQDB& db) {
        fileio::DatabaseLock lock(locks_, path_);
        db.SetFileName(path_);
        if (db.LocateKey(key)) {
            db.ChangeItem(value);
        } else {
            db.AddItem(value, key);
        }
        // Closed while the lock is held, so that the file is written before another
        // program's operation begins; a failed write reaches the caller.
        db.Close();
    });
}

void LinkRepository::Delete(const std::string& key) {
    Use([&](store::TQDB& db) {
        fileio::DatabaseLock lock(locks_, path_);
        db.SetFileName(path_);
        if (db.Count() > 0 && db.LocateKey(key)) db.DeleteItem();
        db.CompactData();
        db.Close();
    });
}

std::vector<StoredLink> LinkRepository::ReadAll() {
    return Use([&](store::TQDB& db) {
        std::vector<StoredLink> links;
        // Opening a missing database would make it: a list nobody has written yet is empty.
        if (!db.Env().Exists(path_)) return links;
        db.SetReadOnly(true);
        db.SetFileName(path_);
        if (db.Count() > 0) {
            // The file is read front to back once, in large pieces: a list of many links
            // costs what reading its file costs, not a look-up for each link.
            std::vector<std::string> keys;
            db.ListKeys(keys);
            links.resize(keys.size());
            db.VisitItemHeads(std::numeric_limits<std::size_t>::max(),
                              [&](int32_t position, std::string_view value, int64_t) {
                                  StoredLink& link = links[static_cast<std::size_t>(position)];
                                  try {
                                      link.record = DecodeLinkRecord(value);
                                  } catch (const EDamagedRecord&) {
                                      link.record = {};
                                  }
                              });
            for (std::size_t i = 0; i < keys.size(); ++i) links[i].key = std::move(keys[i]);
        }
        db.Close();
        return links;
    });
}

}  // namespace common
