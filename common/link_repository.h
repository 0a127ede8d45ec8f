// The link database links.db: storing, deleting and listing its links and addresses. Every
// user of the file in both programs goes through here, so each operation holds the busy count
// and, when it writes, the database's lock, and a failure drops the component without a
// second report.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/link_store.h"

namespace store {
class TQDB;
}
namespace fileio {
class DatabaseLocks;
}

namespace common {

class BusyCount;

class LinkRepository {
  public:
    // Makes the component for one operation, with the program's hooks set.
    using DatabaseFactory = std::function<std::unique_ptr<store::TQDB>()>;

    // busy (may be null) is held for the whole of every operation; every change holds the
    // database's lock from locks, and fails with fileio::EDatabaseInUse, changing nothing,
    // when the other program keeps it for longer than the wait.
    LinkRepository(DatabaseFactory factory, BusyCount* busy, fileio::DatabaseLocks& locks,
                   std::string path);

    const std::string& FileName() const { return path_; }

    // Adds the link, or replaces the record of a link with the same key (keys compare without
    // regard to case, so the stored key keeps the letters of its first addition).
    void Store(std::string_view link, const LinkRecord& record);
    // Deletes the record of the key when there is one, and compacts the file in every case.
    void Delete(const std::string& key);
    // Every link in key order, with its record; a record that does not read comes with an
    // empty one, so that one damaged record does not hide the others. Reading writes nothing
    // and makes no file (a database that does not exist is an empty list), and it takes no
    // lock, since what it reads stays whole through its own open file while another program
    // replaces the database.
    std::vector<StoredLink> ReadAll();

  private:
    template <class Body>
    auto Use(Body&& body);

    DatabaseFactory factory_;
    BusyCount* busy_;
    fileio::DatabaseLocks& locks_;
    std::string path_;
};

}  // namespace common
