#include "store/qdb_string_list.h"

#include <algorithm>
#include <new>
#include <vector>

#include "store/key_order.h"
#include "store/qdb_errors.h"

namespace store {

namespace {

// What the paged array points at: the list's own copy of the key and the caller's object.
struct KeyEntry {
    std::string key;
    void* object;
};

KeyEntry* EntryAt(const TQDBList& entries, int32_t position) {
    return static_cast<KeyEntry*>(entries.GetAt(position));
}

}  // namespace

TQDBStringList::TQDBStringList(Comparison comparison) : comparison_(comparison) {}

TQDBStringList::~TQDBStringList() {
    // Only the key entries: the paged array frees its own pages, the objects are not ours.
    for (int32_t i = entries_.Count() - 1; i >= 0; --i) delete EntryAt(entries_, i);
}

int TQDBStringList::Compare(std::string_view a, std::string_view b) const {
    if (comparison_ == Comparison::kBytes) {
        const int r = a.compare(b);
        return (r > 0) - (r < 0);
    }
    return CompareKeys(a, b, caseSensitive_);
}

bool TQDBStringList::FindKey(std::string_view key, int32_t& position) const {
    int32_t lo = 0;
    int32_t hi = entries_.Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const int c = Compare(EntryAt(entries_, mid)->key, key);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) {
                found = true;
                lo = mid;  // ends the search at the first equal key probed
            }
        }
    }
    position = lo;
    return found;
}

int32_t TQDBStringList::AddKey(std::string_view key, void* object) {
    int32_t position = entries_.Count();
    if (sorted_ && FindKey(key, position)) throw EQDBListError(msg::kDuplicateKeys);
    KeyEntry* entry = nullptr;
    try {
        entry = new KeyEntry{std::string(key), object};
    } catch (const std::bad_alloc&) {
        throw EQDBListError(msg::kNoMemory);
    }
    try {
        entries_.InsertAt(position, entry);
    } catch (...) {
        delete entry;
        throw;
    }
    return position;
}

void TQDBStringList::DeleteKey(int32_t position) {
    KeyEntry* entry = EntryAt(entries_, position);
    entries_.DeleteAt(position);
    delete entry;
}

void TQDBStringList::ClearKeys() {
    for (int32_t i = entries_.Count() - 1; i >= 0; --i) {
        delete EntryAt(entries_, i);
        entries_.PutAt(i, nullptr);
    }
    entries_.Clear();
}

const std::string& TQDBStringList::KeyText(int32_t position) const {
    return EntryAt(entries_, position)->key;
}

void* TQDBStringList::KeyObject(int32_t position) const {
    return EntryAt(entries_, position)->object;
}

void TQDBStringList::ReverseAndMarkSorted() {
    if (sorted_) return;
    for (int32_t a = 0, b = entries_.Count() - 1; a < b; ++a, --b) entries_.Exchange(a, b);
    sorted_ = true;
}

void TQDBStringList::ReserveKeys(int32_t n) {
    entries_.SetCapacity(n);
}

void TQDBStringList::SetCaseSensitive(bool caseSensitive) {
    if (caseSensitive == caseSensitive_) return;
    caseSensitive_ = caseSensitive;
    // Byte order knows no case, and an unsorted list has no order to keep.
    if (!sorted_ || comparison_ == Comparison::kBytes || entries_.Count() < 2) return;

    // Keys that differ only in case are distinct entries with their own data; they are
    // re-ordered under the new comparison, never dropped. The sort is stable so such keys keep
    // their relative order once they compare equal.
    std::vector<KeyEntry*> all;
    try {
        all.reserve(static_cast<std::size_t>(entries_.Count()));
    } catch (const std::bad_alloc&) {
        caseSensitive_ = !caseSensitive;
        throw EQDBListError(msg::kNoMemory);
    }
    for (int32_t i = 0; i < entries_.Count(); ++i) all.push_back(EntryAt(entries_, i));
    std::stable_sort(all.begin(), all.end(), [this](const KeyEntry* a, const KeyEntry* b) {
        return Compare(a->key, b->key) < 0;
    });
    for (int32_t i = 0; i < entries_.Count(); ++i)
        entries_.PutAt(i, all[static_cast<std::size_t>(i)]);
}

}  // namespace store
