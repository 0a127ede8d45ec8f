// A paged array of pointers: entries live in equal pages, so no single large block is ever
// needed and growth copies pages, not entries.
#pragma once

#include <cstdint>

namespace store {

class TQDBList {
  public:
    TQDBList();
    ~TQDBList();
    TQDBList(const TQDBList&) = delete;
    TQDBList& operator=(const TQDBList&) = delete;

    // Capacity becomes the smallest power of 4 (at least 4^1) above n. Raises EQDBListError
    // "The list index is out of bounds" below Count or above 16383^2.
    void SetCapacity(int32_t n);
    void Grow();
    void InsertAt(int32_t position, void* p);
    void DeleteAt(int32_t position);
    void Exchange(int32_t a, int32_t b);
    void* GetAt(int32_t position) const;
    void PutAt(int32_t position, void* p);
    void Clear();

    int32_t Count() const { return count_; }
    int32_t Capacity() const { return capacity_; }
    int32_t PagesInUse() const { return pagesInUse_; }

  private:
    void AddPage();

    int32_t capacity_ = 0;
    int32_t count_ = 0;
    void*** directory_ = nullptr;
    int32_t pageMask_ = 0;
    int32_t perPage_ = 0;
    int32_t shift_ = 1;
    int32_t pagesInUse_ = 0;
};

}  // namespace store
