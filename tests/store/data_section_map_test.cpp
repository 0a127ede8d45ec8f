// The map of a data section being changed: which of its bytes still lie in the open file and
// which in the working file, checked against a plain byte-by-byte model of the section.
#include "store/data_section_map.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace store {
namespace {

using Source = DataSectionMap::Source;

// Where one byte of the section lies.
struct Origin {
    Source source;
    int64_t from;
    bool operator==(const Origin&) const = default;
};

std::vector<Origin> Expand(const DataSectionMap& map) {
    std::vector<Origin> bytes;
    int64_t expectedAt = 0;
    map.ForEachPiece(0, map.Length(), [&](const DataSectionMap::Piece& p) {
        EXPECT_EQ(p.at, expectedAt);
        EXPECT_GT(p.length, 0);
        for (int64_t i = 0; i < p.length; ++i) bytes.push_back({p.source, p.from + i});
        expectedAt += p.length;
    });
    EXPECT_EQ(expectedAt, map.Length());
    return bytes;
}

TEST(DataSectionMapTest, OverlaysSplitTheFileAndAppendsMerge) {
    DataSectionMap map(100);
    map.Overlay(10, 5, 0);    // a change in place
    map.Overlay(100, 20, 5);  // appended right after it in the working file
    map.Overlay(120, 30, 25);
    EXPECT_EQ(map.Length(), 150);
    std::vector<DataSectionMap::Piece> pieces;
    map.ForEachPiece(0, map.Length(), [&](const DataSectionMap::Piece& p) { pieces.push_back(p); });
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(pieces[0].source, Source::kFile);
    EXPECT_EQ(pieces[0].length, 10);
    EXPECT_EQ(pieces[1].source, Source::kWork);
    EXPECT_EQ(pieces[1].from, 0);
    EXPECT_EQ(pieces[2].source, Source::kFile);
    EXPECT_EQ(pieces[2].from, 15);
    EXPECT_EQ(pieces[3].at, 100);
    EXPECT_EQ(pieces[3].length, 50);  // the two appends are one piece of the working file
    EXPECT_EQ(pieces[3].from, 5);
}

TEST(DataSectionMapTest, PiecesOfARangeAreCutToIt) {
    DataSectionMap map(100);
    map.Overlay(40, 20, 7);
    std::vector<DataSectionMap::Piece> pieces;
    map.ForEachPiece(35, 10, [&](const DataSectionMap::Piece& p) { pieces.push_back(p); });
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].at, 35);
    EXPECT_EQ(pieces[0].length, 5);
    EXPECT_EQ(pieces[0].from, 35);
    EXPECT_EQ(pieces[1].at, 40);
    EXPECT_EQ(pieces[1].length, 5);
    EXPECT_EQ(pieces[1].from, 7);
}

TEST(DataSectionMapTest, FileRangesPutBackInOrderMergeAgain) {
    DataSectionMap compacted;
    compacted.Append(Source::kFile, 0, 10);
    compacted.Append(Source::kFile, 10, 5);  // goes on in the file: one piece
    compacted.Append(Source::kFile, 30, 5);  // a gap in the file: a piece of its own
    compacted.Append(Source::kWork, 0, 0);   // nothing
    EXPECT_EQ(compacted.Length(), 20);
    EXPECT_EQ(compacted.PieceCount(), 2);
}

// Random overlays over a file section, against the byte model.
TEST(DataSectionMapTest, RandomOverlaysMatchTheByteModel) {
    std::mt19937 random(29);
    for (int round = 0; round < 50; ++round) {
        const int64_t fileLength = random() % 200;
        DataSectionMap map(fileLength);
        std::vector<Origin> model;
        for (int64_t i = 0; i < fileLength; ++i) model.push_back({Source::kFile, i});
        int64_t work = 0;
        for (int step = 0; step < 40; ++step) {
            const int64_t at = random() % (map.Length() + 1);
            const int64_t n = random() % 60;
            map.Overlay(at, n, work);
            for (int64_t i = 0; i < n; ++i) {
                const Origin origin{Source::kWork, work + i};
                if (at + i < static_cast<int64_t>(model.size())) {
                    model[static_cast<std::size_t>(at + i)] = origin;
                } else {
                    model.push_back(origin);
                }
            }
            work += n + random() % 3;  // sometimes a gap in the working file
            ASSERT_EQ(Expand(map), model) << "round " << round << " step " << step;
        }
    }
}

}  // namespace
}  // namespace store
