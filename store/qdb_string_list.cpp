/*
 * Holds every key with its object in a separately allocated entry and keeps the entry pointers in
 * a paged array. Adding a key first settles its position, by binary search when the list is
 * sorted, then passes to one shared insertion routine. The search relies on the array being
 * ordered under the current comparison, so a change of case sensitivity re-sorts a sorted list.
 */
#include "store/qdb_string_list.h"

#include <algorithm>
#include <new>
#include <utility>
#include <vector>

#include "store/key_order.h"
#include "store/qdb_errors.h"

namespace store {

template <class Object>
TKeyList<Object>::TKeyList(Comparison comparison) : comparison_(comparison) {}

template <class Object>
TKeyList<Object>::~TKeyList() {
    // The entries: the paged array frees its own pages; pointer objects are not ours.
    for (int32_t i = entries_.Count() - 1; i >= 0; --i) delete EntryAt(i);
}

template <class Object>
int TKeyList<Object>::Compare(std::string_view a, std::string_view b) const {
    if (comparison_ == Comparison::kBytes) {
        const int r = a.compare(b);
        return (r > 0) - (r < 0);
    }
    return CompareKeys(a, b, caseSensitive_);
}

// Halves the range until lo passes hi, and lo is then the insertion point. With keys b, d, f and a
// search for e, d sends lo to 2, f sends hi to 1, and position becomes 2 with no match. The order
// must match Compare, or keys that are present can be missed.
template <class Object>
bool TKeyList<Object>::FindKey(std::string_view key, int32_t& position) const {
    int32_t lo = 0;
    int32_t hi = entries_.Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        const int c = Compare(EntryAt(mid)->key, key);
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

template <class Object>
int32_t TKeyList<Object>::AddKey(std::string_view key, Object object) {
    // Stays at the count for an unsorted list, which appends without looking for duplicates;
    // FindKey replaces it only when sorted.
    int32_t position = entries_.Count();
    if (sorted_ && FindKey(key, position)) throw EQDBListError(msg::kDuplicateKeys);
    std::string text;
    try {
        text.assign(key);
    } catch (const std::bad_alloc&) {
        throw EQDBListError(msg::kNoMemory);
    }
    return InsertEntry(position, std::move(text), std::move(object));
}

// A duplicate throws before the key is moved from, so the caller's text is still intact then.
template <class Object>
int32_t TKeyList<Object>::AddKeyMoved(std::string&& key, Object object) {
    int32_t position = entries_.Count();
    if (sorted_ && FindKey(key, position)) throw EQDBListError(msg::kDuplicateKeys);
    return InsertEntry(position, std::move(key), std::move(object));
}

template <class Object>
int32_t TKeyList<Object>::InsertEntry(int32_t position, std::string&& key, Object object) {
    Entry* entry = nullptr;
    try {
        entry = new Entry{std::move(key), std::move(object)};
    } catch (const std::bad_alloc&) {
        throw EQDBListError(msg::kNoMemory);
    }
    try {
        entries_.InsertAt(position, entry);
    } catch (...) {
        // The array did not take the pointer, so nothing else would free the entry.
        delete entry;
        throw;
    }
    return position;
}

template <class Object>
void TKeyList<Object>::DeleteKey(int32_t position) {
    Entry* entry = EntryAt(position);
    entries_.DeleteAt(position);
    delete entry;
}

template <class Object>
void TKeyList<Object>::ClearKeys() {
    for (int32_t i = entries_.Count() - 1; i >= 0; --i) {
        delete EntryAt(i);
        // Emptying the slot leaves no pointer to a deleted entry in the array when Clear runs.
        entries_.PutAt(i, nullptr);
    }
    entries_.Clear();
}

template <class Object>
const std::string& TKeyList<Object>::KeyText(int32_t position) const {
    return EntryAt(position)->key;
}

template <class Object>
Object& TKeyList<Object>::KeyObject(int32_t position) {
    return EntryAt(position)->object;
}

template <class Object>
const Object& TKeyList<Object>::KeyObject(int32_t position) const {
    return EntryAt(position)->object;
}

// Does not check the order: the entries must already lie in strictly descending key order, or
// later searches fail. A second call does nothing, because the flag is set by then.
template <class Object>
void TKeyList<Object>::ReverseAndMarkSorted() {
    if (sorted_) return;
    for (int32_t a = 0, b = entries_.Count() - 1; a < b; ++a, --b) entries_.Exchange(a, b);
    sorted_ = true;
}

template <class Object>
void TKeyList<Object>::ReserveKeys(int32_t n) {
    entries_.SetCapacity(n);
}

template <class Object>
void TKeyList<Object>::SetCaseSensitive(bool caseSensitive) {
    if (caseSensitive == caseSensitive_) return;
    // Set before the sort because Compare reads this field.
    caseSensitive_ = caseSensitive;
    // Byte order knows no case, and an unsorted list has no order to keep.
    if (!sorted_ || comparison_ == Comparison::kBytes || entries_.Count() < 2) return;

    // Keys that differ only in case are distinct entries with their own data; they are
    // re-ordered under the new comparison, never dropped. The sort is stable so such keys keep
    // their relative order once they compare equal.
    std::vector<Entry*> all;
    try {
        all.reserve(static_cast<std::size_t>(entries_.Count()));
    } catch (const std::bad_alloc&) {
        // Restores the old value, so the flag still agrees with the order the entries are in.
        caseSensitive_ = !caseSensitive;
        throw EQDBListError(msg::kNoMemory);
    }
    for (int32_t i = 0; i < entries_.Count(); ++i) all.push_back(EntryAt(i));
    std::stable_sort(all.begin(), all.end(), [this](const Entry* a, const Entry* b) {
        return Compare(a->key, b->key) < 0;
    });
    for (int32_t i = 0; i < entries_.Count(); ++i)
        entries_.PutAt(i, all[static_cast<std::size_t>(i)]);
}

// The member templates are defined only in this source file, so a list of another object type
// needs its own instantiation here.
template class TKeyList<void*>;
template class TKeyList<TIndex>;

}  // namespace store
