// Where each byte of a data section being changed lies: still in the open database file's data
// section, read in place, or in the working file that holds what was written since the open.
// A change writes its bytes to the end of the working file and records here that the section's
// range now lies there; the close then builds the new file from the pieces in order, copying
// the file's unchanged ranges inside the kernel.
#pragma once

#include <cstdint>
#include <map>

namespace store {

class DataSectionMap {
  public:
    enum class Source { kFile, kWork };
    struct Piece {
        int64_t at;      // offset in the section
        int64_t length;  // at least 1
        Source source;
        int64_t from;  // offset in the source: the file's data section, or the working file
    };

    // An empty section.
    DataSectionMap() = default;
    // The open file's data section as it lies: one piece of the file.
    explicit DataSectionMap(int64_t fileSectionLength);

    int64_t Length() const { return length_; }
    // Records that the section's bytes [at, at + n) now lie in the working file at `from`.
    // at is at most Length(); the section grows when the range goes past its end. Neighbours
    // that go on in the same source merge, so appending piece after piece keeps one piece.
    // Throws only std::bad_alloc, and then the map is as it was.
    void Overlay(int64_t at, int64_t n, int64_t from);
    // Appends n bytes of a source at the end of the section.
    void Append(Source source, int64_t from, int64_t n);
    // Calls visit(const Piece&) for each piece of [at, at + n) in order, cut to that range.
    // The range must lie inside the section.
    template <class Visit>
    void ForEachPiece(int64_t at, int64_t n, Visit&& visit) const;
    int64_t PieceCount() const { return static_cast<int64_t>(extents_.size()); }

  private:
    struct Extent {
        int64_t length;
        Source source;
        int64_t from;
    };
    using Extents = std::map<int64_t, Extent>;  // by offset in the section

    // Cuts the extent that holds offset x inside it (not at its start) in two.
    void SplitAt(int64_t x);
    // Merges the extent at it with its neighbours where they go on in the same source.
    void MergeAround(Extents::iterator it);

    Extents extents_;
    int64_t length_ = 0;
};

template <class Visit>
void DataSectionMap::ForEachPiece(int64_t at, int64_t n, Visit&& visit) const {
    const int64_t end = at + n;
    auto it = extents_.upper_bound(at);
    if (it != extents_.begin()) --it;
    for (; it != extents_.end() && it->first < end; ++it) {
        const int64_t start = it->first;
        const Extent& e = it->second;
        const int64_t from = start > at ? start : at;
        const int64_t to = start + e.length < end ? start + e.length : end;
        if (to <= from) continue;
        visit(Piece{from, to - from, e.source, e.from + (from - start)});
    }
}

}  // namespace store
