#include "common/document_repository.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <set>
#include <thread>
#include <type_traits>
#include <utility>

#include "common/ascii_case.h"
#include "common/category_path.h"
#include "common/document_header.h"
#include "common/document_key.h"
#include "common/document_record.h"
#include "common/free_document_name.h"
#include "fileio/database_lock.h"
#include "store/qdb.h"

namespace common {
namespace {

bool Blank(std::string_view text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// The header lines of a stored record; none for a damaged one, which is still listed (with
// blank dates) so that opening it reports the damage.
std::vector<std::string> HeaderLinesOf(const std::string& record) {
    try {
        return SplitHeaderLines(DecodeDocumentRecord(record).header);
    } catch (const EDamagedRecord&) {
        return {};
    }
}

// The keys of every record under a category and its subcategories, in key order. Collected
// first: a deletion or rename moves the records after it, which a search going on from the
// current position would step over.
std::vector<std::string> KeysWithPrefix(store::TQDB& db, const std::string& prefix) {
    std::vector<std::string> keys;
    if (db.Count() == 0) return keys;
    db.Rewind();
    while (db.LocateNextPrefix(prefix)) keys.push_back(db.CurrentKey());
    return keys;
}

bool Locate(store::TQDB& db, const std::string& key) {
    return db.Count() > 0 && db.LocateKey(CutKey(key));
}

}  // namespace

std::string WrittenBesideText(const std::string& database, const std::string& written) {
    return "Another program replaced " + database + " while the change was being written, so " +
           "the change was written to " + written + " beside it.";
}

DocumentRepository::DocumentRepository(DatabaseFactory factory, BusyCount* busy,
                                       fileio::DatabaseLocks& locks)
    : factory_(std::move(factory)), busy_(busy), locks_(locks) {}

DocumentRepository::~DocumentRepository() {
    Retire(std::move(idle_));
}

void DocumentRepository::SetFileName(std::string path) {
    if (path != path_) Retire(std::move(idle_));
    path_ = std::move(path);
}

std::unique_ptr<store::TQDB> DocumentRepository::Opened() {
    if (idle_) {
        std::unique_ptr<store::TQDB> db = std::move(idle_);
        // Another writer replaces the file (or writes it) only under the lock, which the
        // caller holds now: a stamp that still matches stays right for this operation.
        if (db->UnchangedSinceOpen()) return db;
        Retire(std::move(db));
    }
    std::unique_ptr<store::TQDB> db = factory_();
    try {
        db->SetFileName(path_);
    } catch (...) {
        db->OnCloseError = nullptr;
        db.reset();
        throw;
    }
    return db;
}

void DocumentRepository::Park(std::unique_ptr<store::TQDB>& db) {
    if (db->UnchangedSinceOpen()) {
        Retire(std::move(idle_));
        idle_ = std::move(db);
        return;
    }
    // The open itself changed it (a file written back in key order): the close writes that.
    try {
        db->Close();
    } catch (...) {
        db->OnCloseError = nullptr;
        db.reset();
        throw;
    }
    db.reset();
}

void DocumentRepository::Retire(std::unique_ptr<store::TQDB> db) {
    if (!db) return;
    // Nothing was changed through it, so its close has no work whose progress would let
    // events through, and no failure worth a report.
    db->ProcessMessages = nullptr;
    db->OnCloseError = nullptr;
    db.reset();
}

DocumentRepository::LockScope::LockScope(DocumentRepository& repository) : repository_(repository) {
    if (repository_.lockDepth_ == 0) {
        repository_.lock_ =
            std::make_unique<fileio::DatabaseLock>(repository_.locks_, repository_.path_);
    }
    ++repository_.lockDepth_;
}

DocumentRepository::LockScope::~LockScope() {
    if (--repository_.lockDepth_ == 0) repository_.lock_.reset();
}

template <class Body>
auto DocumentRepository::Use(Body&& body) {
    BusyScope busy(busy_);
    LockScope lock(*this);
    // Inside InOneOpening a change goes through the component already open, and the close
    // below writes it at once; the next read opens the file again.
    std::unique_ptr<store::TQDB> db = held_ ? std::move(held_) : Opened();
    heldLock_.reset();  // the lock of this scope holds on until the close below
    try {
        auto close = [&] {
            // Closed here rather than by the destructor, so a failed write reaches the caller.
            db->Close();
            if (!db->LastWrittenFileName().empty()) lastWritten_ = db->LastWrittenFileName();
        };
        if constexpr (std::is_void_v<decltype(body(*db))>) {
            body(*db);
            close();
        } else {
            auto result = body(*db);
            close();
            return result;
        }
    } catch (...) {
        // The failure is on its way to the caller: a close that fails again as the
        // component goes is not reported a second time.
        db->OnCloseError = nullptr;
        db.reset();
        throw;
    }
}

template <class Body>
auto DocumentRepository::UseForReading(Body&& body) {
    BusyScope busy(busy_);
    if (oneOpeningDepth_ > 0) {
        try {
            return body(Held());
        } catch (...) {
            DropHeld();
            throw;
        }
    }
    LockScope lock(*this);
    std::unique_ptr<store::TQDB> db = Opened();
    try {
        if constexpr (std::is_void_v<decltype(body(*db))>) {
            body(*db);
            Park(db);
        } else {
            auto result = body(*db);
            Park(db);
            return result;
        }
    } catch (...) {
        if (db) db->OnCloseError = nullptr;
        db.reset();
        throw;
    }
}

store::TQDB& DocumentRepository::Held() {
    if (!held_) {
        // Taken here rather than when InOneOpening begins, as the file is named only then
        // at start-up; held until the component is closed.
        heldLock_.emplace(*this);
        try {
            held_ = Opened();
        } catch (...) {
            heldLock_.reset();
            throw;
        }
    }
    return *held_;
}

void DocumentRepository::DropHeld() {
    if (held_) {
        held_->OnCloseError = nullptr;
        held_.reset();
    }
    heldLock_.reset();
}

void DocumentRepository::InOneOpening(const std::function<void()>& body) {
    BusyScope busy(busy_);
    ++oneOpeningDepth_;
    try {
        body();
    } catch (...) {
        if (--oneOpeningDepth_ == 0) DropHeld();
        throw;
    }
    if (--oneOpeningDepth_ > 0 || !held_) return;
    // The held component has only been read (a change closes it at once): it is kept for the
    // next operation.
    try {
        Park(held_);
    } catch (...) {
        heldLock_.reset();
        throw;
    }
    heldLock_.reset();
}

bool DocumentRepository::Exists(const std::string& key) {
    return UseForReading([&](store::TQDB& db) { return Locate(db, key); });
}

bool DocumentRepository::Empty() {
    return UseForReading([](store::TQDB& db) { return db.Count() == 0; });
}

void DocumentRepository::ListCategory(const std::string& categoryPath,
                                      const std::function<void(DocumentListing&)>& row) {
    UseForReading([&](store::TQDB& db) {
        if (db.Count() == 0) return;
        const std::string prefix = CategoryKeyPrefix(categoryPath);
        const int fields = KeyFieldCount(prefix) + 1;
        db.Rewind();
        while (db.LocateNextPrefix(prefix)) {
            const std::string key = db.CurrentKey();
            if (KeyFieldCount(key) != fields) continue;
            DocumentListing listing;
            listing.key = key;
            listing.name = DocumentNameOfKey(key);
            db.ReadItem(listing.record);
            const std::vector<std::string> lines = HeaderLinesOf(listing.record);
            const std::string reminder = HeaderLineAt(lines, kHeaderReminder);
            if (!Blank(reminder)) listing.reminder = ValueTextToDateTime(reminder);
            listing.modified = ValueTextToDateTime(HeaderLineAt(lines, kHeaderModified));
            listing.created = ValueTextToDateTime(HeaderLineAt(lines, kHeaderCreated));
            row(listing);
        }
    });
}

std::optional<std::string> DocumentRepository::Read(const std::string& key) {
    return UseForReading([&](store::TQDB& db) -> std::optional<std::string> {
        if (!Locate(db, key)) return std::nullopt;
        std::string record;
        db.ReadItem(record);
        return record;
    });
}

void DocumentRepository::Save(const std::string& key, const std::string& record) {
    Use([&](store::TQDB& db) {
        if (Locate(db, key)) {
            db.ChangeItem(record);
        } else {
            db.AddItem(record, CutKey(key));
        }
    });
}

std::string DocumentRepository::FreeName(const std::string& categoryPath, const std::string& name) {
    // One opening of the file serves every candidate.
    return UseForReading([&](store::TQDB& db) {
        return FreeDocumentName(categoryPath, name,
                                [&](const std::string& key) { return Locate(db, key); });
    });
}

bool DocumentRepository::Rename(const std::string& oldKey, const std::string& newKey) {
    return Use([&](store::TQDB& db) {
        if (Locate(db, newKey)) return false;
        if (Locate(db, oldKey)) db.RenameItem(CutKey(newKey));
        return true;
    });
}

std::vector<std::string> DocumentRepository::Move(const std::string& sourcePath,
                                                  const std::string& targetPath,
                                                  const std::vector<std::string>& names) {
    return Use([&](store::TQDB& db) {
        std::vector<std::string> moved;
        for (const std::string& name : names) {
            const std::string oldKey = MakeDocumentKey(sourcePath, name);
            if (!Locate(db, oldKey)) {
                moved.emplace_back();
                continue;
            }
            const std::string newName = FreeDocumentName(
                targetPath, name, [&](const std::string& key) { return Locate(db, key); });
            Locate(db, oldKey);
            db.RenameItem(MakeDocumentKey(targetPath, newName));
            moved.push_back(newName);
        }
        return moved;
    });
}

void DocumentRepository::Delete(const std::vector<std::string>& keys) {
    Use([&](store::TQDB& db) {
        for (const std::string& key : keys) {
            if (Locate(db, key)) db.DeleteItem();
        }
        db.CompactData();
    });
}

void DocumentRepository::DeleteCategory(const std::string& categoryPath) {
    Use([&](store::TQDB& db) {
        if (db.Count() == 0) return;
        for (const std::string& key : KeysWithPrefix(db, CategoryKeyPrefix(categoryPath))) {
            if (db.LocateKey(key)) db.DeleteItem();
        }
        db.CompactData();
    });
}

bool DocumentRepository::RenameCategory(const std::string& oldPath, const std::string& newPath) {
    const std::string oldPrefix = CategoryKeyPrefix(oldPath);
    const std::string newPrefix = CategoryKeyPrefix(newPath);
    return Use([&](store::TQDB& db) {
        std::vector<std::pair<std::string, std::string>> renames;
        std::set<std::string> oldKeys;
        for (const std::string& key : KeysWithPrefix(db, oldPrefix)) {
            renames.emplace_back(key, CutKey(newPrefix + key.substr(oldPrefix.size())));
            oldKeys.insert(AsciiLowered(key));
        }
        // Every new key is checked before any record moves. A key held by a record that is
        // itself renamed is no obstacle.
        std::set<std::string> newKeys;
        for (const auto& [oldKey, newKey] : renames) {
            const std::string folded = AsciiLowered(newKey);
            const bool taken = db.LocateKey(newKey) && !oldKeys.contains(folded);
            if (taken || !newKeys.insert(folded).second) return false;
        }
        for (const auto& [oldKey, newKey] : renames) {
            if (oldKey == newKey || !db.LocateKey(oldKey)) continue;
            db.RenameItem(newKey);
        }
        return true;
    });
}

std::vector<std::string> DocumentRepository::Keys() {
    std::vector<std::string> keys;
    UseForReading([&](store::TQDB& db) { db.ListKeys(keys); });
    return keys;
}

void DocumentRepository::VisitKeys(const std::function<void(const std::string& key)>& visit) {
    UseForReading([&](store::TQDB& db) { db.VisitKeys(visit); });
}

void DocumentRepository::VisitAll(
    const std::function<bool(const std::string& key)>& wanted,
    const std::function<void(int rank, const std::string& key, std::string_view record)>& visit,
    int threads, const std::function<void()>& whileWaiting) {
    UseForReading([&](store::TQDB& db) {
        if (db.Count() == 0) return;
        std::vector<std::string> keys;
        db.ListKeys(keys);
        // The keys are only read while the visits run, from any thread.
        db.VisitItemHeadsInParallel(
            std::numeric_limits<std::size_t>::max(), threads,
            [&](int32_t position, std::string_view record, int64_t) {
                visit(position, keys[static_cast<std::size_t>(position)], record);
            },
            whileWaiting,
            [&](int32_t position) { return wanted(keys[static_cast<std::size_t>(position)]); });
    });
}

std::vector<std::string> DocumentRepository::CategoryPaths() {
    const std::vector<std::string> keys = Keys();
    std::vector<std::string> paths;
    for (const std::string& key : keys) {
        // A key without a category stands for a category of its own name in the rebuilt tree.
        std::string path(key.find(kPathSeparator) == std::string::npos ? std::string_view(key)
                                                                       : CategoryPathInKey(key));
        if (paths.empty() || paths.back() != path) paths.push_back(std::move(path));
    }
    return paths;
}

std::vector<ReminderEntry> DocumentRepository::Reminders() {
    // Only each record's header is wanted, which its first bytes hold but for a header of
    // unusual length: start-up then reads the file front to back once and looks at one line
    // of a few hundred bytes of each document, copying nothing but the reminders found.
    constexpr std::size_t kHeadBytes = 512;
    std::vector<std::pair<int32_t, ReminderEntry>> found;
    UseForReading([&](store::TQDB& db) {
        std::vector<int32_t> longHeaders;  // records whose header passes their first bytes
        // A header is looked at where it lies; only what is kept is guarded, as the heads may
        // come from several readers at once.
        std::mutex keep;
        // Read by a few threads at once: at start-up the copy out of the file is the cost.
        constexpr unsigned kMostThreads = 4;
        const auto threads =
            static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads));
        db.VisitItemHeadsInParallel(
            kHeadBytes, threads, [&](int32_t position, std::string_view head, int64_t size) {
                std::string_view reminder;
                try {
                    const std::optional<std::string_view> header =
                        HeaderFromHead(head, static_cast<std::size_t>(size));
                    if (!header) {
                        const std::lock_guard<std::mutex> hold(keep);
                        longHeaders.push_back(position);
                        return;
                    }
                    reminder = HeaderLineView(*header, kHeaderReminder);
                } catch (const EDamagedRecord&) {
                    return;  // a damaged record carries no reminder that could be trusted
                }
                if (Blank(reminder)) return;
                const std::lock_guard<std::mutex> hold(keep);
                found.push_back({position, {{}, std::string(reminder)}});
            });
        std::string whole;
        for (const int32_t position : longHeaders) {
            db.SetCurrentIndex(position);
            db.ReadItem(whole);
            try {
                const std::string_view reminder =
                    HeaderLineView(ViewDocumentRecord(whole).header, kHeaderReminder);
                if (!Blank(reminder)) found.push_back({position, {{}, std::string(reminder)}});
            } catch (const EDamagedRecord&) {
                // As above: no reminder.
            }
        }
        for (auto& [position, entry] : found) entry.key = db.KeyAt(position);
    });
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<ReminderEntry> entries;
    entries.reserve(found.size());
    for (auto& [position, entry] : found) entries.push_back(std::move(entry));
    return entries;
}

}  // namespace common
