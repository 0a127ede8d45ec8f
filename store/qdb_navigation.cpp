// TQDB: the current item, key search, moves and key listing.
#include "store/qdb.h"
#include "store/qdb_busy_scope.h"
#include "store/qdb_format.h"
#include "store/stored_key.h"

namespace store {

namespace {

// The prefix search folds only A to Z, narrower than the key comparison.
char AsciiLower(char c) {
    // Bytes outside A to Z, including those of multi-byte UTF-8 characters, pass unchanged; 'Q'
    // becomes 'q'.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only the key is folded here, so the caller must pass a prefix already folded by AsciiLower; a
// capital left in it would never match.
bool StartsWithFolded(const std::string& key, const std::string& foldedPrefix) {
    if (key.size() < foldedPrefix.size()) return false;
    // From the end: keys of one database share long beginnings (a parent category's path),
    // so the prefix's last bytes tell most keys apart at once.
    for (std::size_t i = foldedPrefix.size(); i > 0; --i) {
        if (AsciiLower(key[i - 1]) != foldedPrefix[i - 1]) return false;
    }
    return true;
}

}  // namespace

// The one place where the Filter is applied to a key: the moves, the key listing and the
// bound checks ask here; LocateKey, LocateNextPrefix, Rewind, SetCurrentIndex and KeyAt never
// do. An empty Filter accepts every key. Keys are at most 255 bytes already.
bool TQDB::FilterAccepts(const std::string& key) const {
    if (filter_.empty()) return true;
    return keyFilter_(key, filter_, items_.CaseSensitive());
}

// Rewind leaves the index at -1, which counts as having no current item.
bool TQDB::HasCurrentItem() const {
    return currentIndex_ >= 0 && currentIndex_ < Count();
}

// The moves and both locate methods change position through here, so the index and its key text
// change together. A position out of range, or an empty database, is reported and leaves both as
// they were.
void TQDB::SetCurrentIndex(int32_t position) {
    CheckNotBusy();
    if (Count() == 0) return ReportNoData();
    if (position < 0 || position > Count() - 1) return ReportOutOfBounds();
    currentIndex_ = position;
    currentKey_ = items_.KeyText(position);
    // While updateDepth_ is above zero the event is held back; ReleaseNavigate fires one when the
    // depth returns to zero.
    if (updateDepth_ == 0) Fire(OnNavigate);
}

// Looks up a key without moving the current item. After a reported failure the result is an empty
// string.
std::string TQDB::KeyAt(int32_t position) {
    CheckNotBusy();
    if (Count() == 0) {
        ReportNoData();
        return {};
    }
    if (position < 0 || position >= Count()) {
        ReportOutOfBounds();
        return {};
    }
    return items_.KeyText(position);
}

bool TQDB::LocateKey(const std::string& key) {
    CheckNotBusy();
    int32_t position = 0;
    if (!items_.FindKey(StoredKey(key), position)) return false;
    SetCurrentIndex(position);
    // Unlike OnNavigate, this event is not held back by updateDepth_.
    Fire(OnFound);
    return true;
}

bool TQDB::LocateNextPrefix(const std::string& prefix) {
    CheckNotBusy();
    const bool caseSensitive = items_.CaseSensitive();
    std::string folded = prefix;
    if (!caseSensitive) {
        for (char& c : folded) c = AsciiLower(c);
    }
    // The search starts after the current item, so repeated calls step through the matches, and
    // after Rewind it starts at position 0. An empty prefix matches the very next key.
    for (int32_t i = currentIndex_ + 1; i < Count(); ++i) {
        const std::string& key = items_.KeyText(i);
        const bool match = caseSensitive ? key.compare(0, folded.size(), folded) == 0 &&
                                               key.size() >= folded.size()
                                         : StartsWithFolded(key, folded);
        if (match) {
            SetCurrentIndex(i);
            Fire(OnFound);
            return true;
        }
    }
    return false;
}

void TQDB::Rewind() {
    CheckNotBusy();
    // Only the index is reset: currentKey_, bof_ and eof_ keep their values and no event fires.
    // The next MoveNext starts looking at position 0.
    currentIndex_ = -1;
}

void TQDB::MoveFirst() {
    CheckNotBusy();
    // The flags are set before SetCurrentIndex, which may fire OnNavigate; RefreshBounds corrects
    // them only afterwards. With a single item and no Filter, eof_ is false here and true at the
    // end.
    bof_ = true;
    eof_ = false;
    int32_t position = 0;
    if (!filter_.empty()) {
        while (position < Count() && !FilterAccepts(items_.KeyText(position))) ++position;
    }
    SetCurrentIndex(position);
    RefreshBounds();
}

void TQDB::MoveLast() {
    CheckNotBusy();
    bof_ = false;
    eof_ = true;
    int32_t position = Count() - 1;
    if (!filter_.empty()) {
        while (position >= 0 && !FilterAccepts(items_.KeyText(position))) --position;
    }
    SetCurrentIndex(position);
    RefreshBounds();
}

void TQDB::MoveNext() {
    CheckNotBusy();
    bof_ = false;
    eof_ = false;
    int32_t candidate = currentIndex_ + 1;
    if (!filter_.empty()) {
        while (candidate < Count() && !FilterAccepts(items_.KeyText(candidate))) ++candidate;
    }
    // When no further key is accepted the current item stays where it is and only eof_ is raised.
    // With 5 items, no Filter and index 4, the candidate is 5 and the index remains 4.
    if (candidate < Count()) {
        SetCurrentIndex(candidate);
    } else {
        eof_ = true;
    }
    RefreshBounds();
}

void TQDB::MovePrior() {
    CheckNotBusy();
    bof_ = false;
    eof_ = false;
    int32_t candidate = currentIndex_ - 1;
    if (!filter_.empty()) {
        while (candidate >= 0 && !FilterAccepts(items_.KeyText(candidate))) --candidate;
    }
    if (candidate >= 0) {
        SetCurrentIndex(candidate);
    } else {
        bof_ = true;
    }
    RefreshBounds();
}

// Without a Filter both flags follow from the index alone and replace what the move set. With one,
// finding the ends means testing keys on both sides, which is done only under aggressiveUpdate_;
// otherwise the flags of the move stand.
void TQDB::RefreshBounds() {
    const int32_t n = Count();
    if (filter_.empty()) {
        bof_ = n > 0 && currentIndex_ == 0;
        eof_ = n > 0 && currentIndex_ == n - 1;
        return;
    }
    if (!aggressiveUpdate_) return;
    bool before = false;
    for (int32_t i = 0; i < currentIndex_ && i < n && !before; ++i) {
        before = FilterAccepts(items_.KeyText(i));
    }
    bool after = false;
    for (int32_t i = currentIndex_ + 1; i < n && !after; ++i) {
        after = FilterAccepts(items_.KeyText(i));
    }
    // The scans can only raise a flag, so the moves clear or set both first. If the Filter accepts
    // positions 1 and 3 of 5 and the current index is 3, position 1 is found before it and nothing
    // after it, so just eof_ is raised.
    if (!before) bof_ = true;
    if (!after) eof_ = true;
}

void TQDB::ReleaseNavigate() {
    // Depths nest, so several moves made while updates are held end in one OnNavigate, fired by
    // the outermost release.
    if (--updateDepth_ == 0) Fire(OnNavigate);
}

void TQDB::ListKeys(std::vector<std::string>& list) {
    list.clear();
    VisitKeys([&](const std::string& key) { list.push_back(key); });
}

void TQDB::VisitKeys(const std::function<void(const std::string& key)>& visit) {
    BusyScope busy(*this);
    const int32_t n = Count();
    StartProgress(n, TProgressOrigin::kKeyListing);
    for (int32_t position = 1; position <= n; ++position) {
        // Progress counts from 1 to n while items count from 0, and keys the Filter rejects
        // advance it too.
        StepProgress(position);
        const std::string& key = items_.KeyText(position - 1);
        if (filter_.empty() || FilterAccepts(key)) visit(key);
    }
    EndProgress();
}

}  // namespace store
