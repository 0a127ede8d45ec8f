/*
 * Keeps the section as extents keyed by offset that cover it from 0 to length_ without gaps, each
 * naming its source and the offset there. Overlay cuts the extents at both ends of a range,
 * replaces what lies between and lets MergeAround join neighbours; at the section's end it hands
 * over to Append.
 */
#include "store/data_section_map.h"

#include <iterator>

namespace store {

DataSectionMap::DataSectionMap(int64_t fileSectionLength) {
    if (fileSectionLength > 0) extents_.emplace(0, Extent{fileSectionLength, Source::kFile, 0});
    length_ = fileSectionLength > 0 ? fileSectionLength : 0;
}

void DataSectionMap::SplitAt(int64_t x) {
    auto it = extents_.upper_bound(x);
    if (it == extents_.begin()) return;
    --it;
    const int64_t start = it->first;
    Extent& e = it->second;
    if (x <= start || x >= start + e.length) return;
    // The new half is made first: when that fails nothing has changed.
    extents_.emplace_hint(std::next(it), x,
                          Extent{e.length - (x - start), e.source, e.from + (x - start)});
    // The reference is still good after the insertion, since std::map does not move its elements.
    // Splitting 100 bytes at 40 leaves 40 here and puts 60 in the new half, its source offset 40
    // further on.
    e.length = x - start;
}

void DataSectionMap::MergeAround(Extents::iterator it) {
    auto continues = [](const Extents::value_type& a, const Extents::value_type& b) {
        return a.first + a.second.length == b.first && a.second.source == b.second.source &&
               a.second.from + a.second.length == b.second.from;
    };
    if (it != extents_.begin()) {
        auto before = std::prev(it);
        if (continues(*before, *it)) {
            before->second.length += it->second.length;
            extents_.erase(it);
            // The second test goes on from the joined extent, so one that continues on both sides
            // ends up in a single piece.
            it = before;
        }
    }
    auto after = std::next(it);
    if (after != extents_.end() && continues(*it, *after)) {
        it->second.length += after->second.length;
        extents_.erase(after);
    }
}

void DataSectionMap::Overlay(int64_t at, int64_t n, int64_t from) {
    if (n <= 0) return;
    const int64_t end = at + n;
    if (at == length_) return Append(Source::kWork, from, n);
    // Splitting describes the same bytes in more pieces, so a split that fails for memory
    // leaves the map true; after the splits nothing allocates.
    SplitAt(at);
    SplitAt(end);
    auto first = extents_.find(at);
    first->second = Extent{n, Source::kWork, from};
    // After the split at end, no extent that starts before end reaches beyond it, so whole extents
    // can go.
    auto next = std::next(first);
    while (next != extents_.end() && next->first < end) next = extents_.erase(next);
    if (end > length_) length_ = end;
    MergeAround(first);
}

void DataSectionMap::Append(Source source, int64_t from, int64_t n) {
    if (n <= 0) return;
    auto it = extents_.emplace_hint(extents_.end(), length_, Extent{n, source, from});
    // Grown only after the insertion, so a failed allocation leaves the length unchanged.
    length_ += n;
    MergeAround(it);
}

}  // namespace store
