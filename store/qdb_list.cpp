#include "store/qdb_list.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "store/qdb_errors.h"

namespace store {

namespace {

// 16383^2. Capacities are powers of 4, so no list holds more than 4^13 entries: the next
// step, 4^14, lies above this bound.
constexpr int64_t kMaxCapacity = 268402689;

[[noreturn]] void OutOfBounds() {
    throw EQDBListError(msg::kOutOfBounds);
}

[[noreturn]] void NoMemory() {
    throw EQDBListError(msg::kNoMemory);
}

void** NewPage(int32_t entries) {
    void** page = new (std::nothrow) void*[static_cast<std::size_t>(entries)];
    if (!page) NoMemory();
    return page;
}

}  // namespace

TQDBList::TQDBList() {
    SetCapacity(0);
}

TQDBList::~TQDBList() {
    for (int32_t pg = pagesInUse_ - 1; pg >= 0; --pg) delete[] directory_[pg];
    delete[] directory_;
}

void TQDBList::SetCapacity(int32_t n) {
    int32_t shift = 1;
    int64_t capacity = 4;
    while (capacity <= n) {
        capacity *= 4;
        ++shift;
    }
    if (count_ > capacity || capacity > kMaxCapacity) OutOfBounds();
    if (capacity == capacity_) return;

    const int32_t perPage = int32_t{1} << shift;
    const int32_t pages = (count_ + perPage - 1) / perPage;
    // The new layout is built in full before the old one is let go, so running out of memory
    // half-way leaves the list with all its entries, as it was.
    void*** directory = new (std::nothrow) void**[static_cast<std::size_t>(perPage)]();
    if (!directory) NoMemory();
    int32_t made = 0;
    try {
        for (; made < pages; ++made) directory[made] = NewPage(perPage);
    } catch (...) {
        while (made > 0) delete[] directory[--made];
        delete[] directory;
        throw;
    }

    // Copy in runs that end at a page boundary of either layout.
    for (int32_t i = 0; i < count_;) {
        const int32_t fromSlot = i & pageMask_;
        const int32_t toSlot = i & (perPage - 1);
        const int32_t run = std::min({perPage_ - fromSlot, perPage - toSlot, count_ - i});
        std::memcpy(directory[i >> shift] + toSlot, directory_[i >> shift_] + fromSlot,
                    static_cast<std::size_t>(run) * sizeof(void*));
        i += run;
    }

    for (int32_t pg = pagesInUse_ - 1; pg >= 0; --pg) delete[] directory_[pg];
    delete[] directory_;
    directory_ = directory;
    pagesInUse_ = pages;
    shift_ = shift;
    perPage_ = perPage;
    pageMask_ = perPage - 1;
    capacity_ = static_cast<int32_t>(capacity);
}

void TQDBList::Grow() {
    SetCapacity(capacity_ + 1);
}

void TQDBList::AddPage() {
    if (pagesInUse_ >= perPage_) OutOfBounds();  // the directory has a slot per page entry
    directory_[pagesInUse_] = NewPage(perPage_);
    ++pagesInUse_;
}

void TQDBList::InsertAt(int32_t position, void* p) {
    if (position < 0 || position > count_) OutOfBounds();
    if (count_ == capacity_) Grow();
    if ((count_ & pageMask_) == 0) AddPage();

    const int32_t target = position >> shift_;
    const int32_t last = count_ >> shift_;  // the page that receives the new last entry
    // Every later page moves up by one slot and takes the last entry of the page before.
    for (int32_t pg = last; pg > target; --pg) {
        void** page = directory_[pg];
        const int32_t moved = pg == last ? (count_ & pageMask_) : perPage_ - 1;
        std::memmove(page + 1, page, static_cast<std::size_t>(moved) * sizeof(void*));
        page[0] = directory_[pg - 1][perPage_ - 1];
    }
    void** page = directory_[target];
    const int32_t slot = position & pageMask_;
    const int32_t end = target == last ? (count_ & pageMask_) : perPage_ - 1;
    std::memmove(page + slot + 1, page + slot,
                 static_cast<std::size_t>(end - slot) * sizeof(void*));
    page[slot] = p;
    ++count_;
}

void TQDBList::DeleteAt(int32_t position) {
    if (position < 0 || position >= count_) OutOfBounds();
    const int32_t lastIndex = count_ - 1;
    const int32_t last = lastIndex >> shift_;
    const int32_t target = position >> shift_;
    auto usedIn = [&](int32_t pg) { return pg == last ? (lastIndex & pageMask_) + 1 : perPage_; };

    void** page = directory_[target];
    const int32_t slot = position & pageMask_;
    std::memmove(page + slot, page + slot + 1,
                 static_cast<std::size_t>(usedIn(target) - slot - 1) * sizeof(void*));
    // Every later page gives its first entry to the page before and moves down by one slot.
    for (int32_t pg = target + 1; pg <= last; ++pg) {
        directory_[pg - 1][perPage_ - 1] = directory_[pg][0];
        std::memmove(directory_[pg], directory_[pg] + 1,
                     static_cast<std::size_t>(usedIn(pg) - 1) * sizeof(void*));
    }
    --count_;
    const int32_t needed = (count_ + perPage_ - 1) >> shift_;
    if (needed < pagesInUse_) {
        --pagesInUse_;
        delete[] directory_[pagesInUse_];
        directory_[pagesInUse_] = nullptr;
    }
}

void TQDBList::Exchange(int32_t a, int32_t b) {
    if (a < 0 || a >= count_ || b < 0 || b >= count_) OutOfBounds();
    std::swap(directory_[a >> shift_][a & pageMask_], directory_[b >> shift_][b & pageMask_]);
}

void* TQDBList::GetAt(int32_t position) const {
    if (position < 0 || position >= count_) OutOfBounds();
    return directory_[position >> shift_][position & pageMask_];
}

void TQDBList::PutAt(int32_t position, void* p) {
    if (position < 0 || position >= count_) OutOfBounds();
    directory_[position >> shift_][position & pageMask_] = p;
}

void TQDBList::Clear() {
    for (int32_t pg = pagesInUse_ - 1; pg >= 0; --pg) {
        delete[] directory_[pg];
        directory_[pg] = nullptr;
    }
    pagesInUse_ = 0;
    count_ = 0;
    SetCapacity(0);
}

}  // namespace store
