// The documents and categories of corrim.db by key: listing, reading, saving, naming, moving
// and deleting them, and the category paths the tree is rebuilt from. Every operation works
// on the file and closes it (which writes a change) in one place, holding the lock file that
// both programs take around their operations on the database; after a failure the component
// is dropped without a second report and the file on disk stays as it was. Reads made inside
// InOneOpening share one opening of the file. After reads the opened file is kept, and the
// next operation goes on with it while the file on disk is still the one it read, so that a
// large database's index is not read again for every click.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/busy_count.h"
#include "common/date_time.h"

namespace store {
class TQDB;
}
namespace fileio {
class DatabaseLock;
class DatabaseLocks;
}  // namespace fileio

namespace common {

// One document of a category's listing: its dates as values (none where the record does not
// read as one), and the stored record, so that the first one opened needs no second read.
struct DocumentListing {
    std::string key;
    std::string name;
    std::optional<DateTime> reminder;
    std::optional<DateTime> modified;
    std::optional<DateTime> created;
    std::string record;
};

// A record whose header carries a reminder: its key and the reminder's value text.
struct ReminderEntry {
    std::string key;
    std::string reminder;
};

// What the user is told when a change went beside the database (LastWrittenFileName): that
// it is not in the database itself, where it is, and why.
std::string WrittenBesideText(const std::string& database, const std::string& written);

class DocumentRepository {
  public:
    // Makes the component for one operation, with the program's hooks set.
    using DatabaseFactory = std::function<std::unique_ptr<store::TQDB>()>;

    // busy (may be null) is held for the whole of every operation; every operation holds the
    // database's lock from locks, and fails with fileio::EDatabaseInUse, changing nothing,
    // when the other program keeps it for longer than the wait.
    DocumentRepository(DatabaseFactory factory, BusyCount* busy, fileio::DatabaseLocks& locks);
    ~DocumentRepository();

    void SetFileName(std::string path);
    const std::string& FileName() const { return path_; }
    // The file the last change was written to: FileName(), or a "1." name beside it when the
    // file had been replaced meanwhile by a program that takes no lock (the changes are then
    // in that file only); empty before any change.
    const std::string& LastWrittenFileName() const { return lastWritten_; }

    bool Exists(const std::string& key);
    bool Empty();
    // The documents directly in a category, in key order (a subcategory's are not listed).
    void ListCategory(const std::string& categoryPath,
                      const std::function<void(DocumentListing&)>& row);
    // The stored record under a key; nothing when there is none.
    std::optional<std::string> Read(const std::string& key);
    // Stores a record under the key given, changing the one there or adding it.
    void Save(const std::string& key, const std::string& record);
    // The free name for a document in a category (see free_document_name.h).
    std::string FreeName(const std::string& categoryPath, const std::string& name);
    // False, and nothing changed, when another document holds the new key.
    bool Rename(const std::string& oldKey, const std::string& newKey);
    // Moves documents to another category, each under the first free name there; the names
    // they got, in order (empty for one that was not found).
    std::vector<std::string> Move(const std::string& sourcePath, const std::string& targetPath,
                                  const std::vector<std::string>& names);
    // Deletes the documents under these keys (missing ones are passed over) and compacts.
    void Delete(const std::vector<std::string>& keys);
    // Deletes every document of a category and of its subcategories.
    void DeleteCategory(const std::string& categoryPath);
    // Gives every document of a category and its subcategories the new path. Done whole or
    // not at all: false, and nothing changed, when a new key is held by another document.
    bool RenameCategory(const std::string& oldPath, const std::string& newPath);
    // Every key, in key order.
    std::vector<std::string> Keys();
    // The same, each handed to visit in turn without a copy of all of them.
    void VisitKeys(const std::function<void(const std::string& key)>& visit);
    // Every record whose key wanted accepts; the others are not read. Records come in the
    // order they lie in the file, each with its rank in key order, so that a search over all
    // of them reads the file front to back once. With threads above 1 the file may be read
    // by that many threads at once, each its own part: visit is then called from them
    // concurrently and must guard what it shares, while the calling thread runs whileWaiting
    // every few milliseconds (see TQDB::VisitItemHeadsInParallel).
    void VisitAll(
        const std::function<bool(const std::string& key)>& wanted,
        const std::function<void(int rank, const std::string& key, std::string_view record)>& visit,
        int threads = 1, const std::function<void()>& whileWaiting = {});
    // The category path of every key, in key order, each once.
    std::vector<std::string> CategoryPaths();
    // Every record that carries a reminder.
    std::vector<ReminderEntry> Reminders();

    // Runs body, whose operations on this repository then share one hold of the database's
    // lock, so that the other program cannot come between them (a free name found, then
    // taken by another before it is written).
    template <class Body>
    auto Locked(Body&& body) {
        LockScope scope(*this);
        return body();
    }

    // Runs body, whose reads of the file share one opening of it: the first read opens the
    // file and it stays open until body has ended (a read-only use writes nothing at the
    // close). A change made meanwhile is written at once, as outside, so it is on disk
    // before it is reported; the reads after it open the file again. The busy count is held
    // throughout, the database's lock while the file is open. Nested calls join the outer one.
    void InOneOpening(const std::function<void()>& body);

  private:
    // Holds the database's lock while any scope of this repository is open.
    class LockScope {
      public:
        explicit LockScope(DocumentRepository& repository);
        ~LockScope();
        LockScope(const LockScope&) = delete;
        LockScope& operator=(const LockScope&) = delete;

      private:
        DocumentRepository& repository_;
    };

    // Opens the file, runs body on it and closes it (which writes a change); on failure
    // drops the component.
    template <class Body>
    auto Use(Body&& body);
    // The same for a body that only reads: inside InOneOpening it uses the held component.
    template <class Body>
    auto UseForReading(Body&& body);
    // The component InOneOpening holds, opened on the first read.
    store::TQDB& Held();
    // Drops the held component without a second report of a failure on its way out.
    void DropHeld();
    // The file opened: the component kept from the last reads while the file on disk is
    // unchanged since they opened it, else a new one.
    std::unique_ptr<store::TQDB> Opened();
    // Keeps a component whose reads are over for the next operation (db is empty after).
    void Park(std::unique_ptr<store::TQDB>& db);
    // Drops a component that has only been read; its close writes nothing and reports nothing.
    static void Retire(std::unique_ptr<store::TQDB> db);

    DatabaseFactory factory_;
    BusyCount* busy_;
    fileio::DatabaseLocks& locks_;
    std::string path_;
    std::string lastWritten_;
    int lockDepth_ = 0;
    std::unique_ptr<fileio::DatabaseLock> lock_;
    int oneOpeningDepth_ = 0;
    std::unique_ptr<store::TQDB> held_;
    // The lock held with it, from its opening to its close.
    std::optional<LockScope> heldLock_;
    // The component of the last reads, still open on the file (see Opened).
    std::unique_ptr<store::TQDB> idle_;
};

}  // namespace common
