#include "store/compression.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <random>
#include <string>

namespace store {
namespace {

std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string s;
    for (std::size_t i = 0; i < times; ++i) s += piece;
    return s;
}

const std::string kFullRun = Bytes({0x00, 0x0F, 0xEF, 'a'});  // run item: 4095 letters a

struct CodingCase {
    const char* name;
    std::string contents;
    std::string stored;
};

std::ostream& operator<<(std::ostream& os, const CodingCase& c) {
    return os << c.name;
}

class HandCodedTest : public ::testing::TestWithParam<CodingCase> {};

TEST_P(HandCodedTest, CompressesToTheWorkedOutBytes) {
    EXPECT_EQ(CompressStream(GetParam().contents), GetParam().stored);
}

TEST_P(HandCodedTest, ExpandsBackToTheContents) {
    EXPECT_EQ(ExpandStream(GetParam().stored), GetParam().contents);
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, HandCodedTest,
    ::testing::Values(
        CodingCase{"Empty", "", ""},
        // Coding would not shrink three bytes: stored block behind flag 80.
        CodingCase{"Stored", "abc", Bytes({0x04, 0x00, 0x80, 'a', 'b', 'c'})},
        // One run item (count 20 - 16), control word with only its top bit.
        CodingCase{"Run", std::string(20, 'a'),
                   Bytes({0x07, 0x00, 0x40, 0x80, 0x00, 0x00, 0x00, 0x04, 'a'})},
        // A run count above 255: 300 - 16 = 0x011C, big-endian.
        CodingCase{"LongRun", std::string(300, 'x'),
                   Bytes({0x07, 0x00, 0x40, 0x80, 0x00, 0x00, 0x01, 0x1C, 'x'})},
        // Three literals, then a copy of 9 from distance 3 that overlaps its own output.
        CodingCase{"OverlappingCopy", "abcabcabcabc",
                   Bytes({0x08, 0x00, 0x40, 0x10, 0x00, 'a', 'b', 'c', 0x00, 0x36})},
        // 17 literals need a second control word; then a copy of 17 from distance 17
        // (17 * 16 + 14 = 0x011E).
        CodingCase{"SecondGroup", Repeat("abcdefghijklmnopq", 2),
                   Bytes({0x18, 0x00, 0x40, 0x00, 0x00}) + "abcdefghijklmnop" +
                       Bytes({0x40, 0x00, 'q', 0x01, 0x1E})},
        // A full block of one letter: 8 runs of 4095, a literal (the run rule needs 16), and
        // a copy of 7 from distance 1.
        CodingCase{
            "FullBlockOfOneLetter", std::string(32768, 'a'),
            Bytes({0x26, 0x00, 0x40, 0xFF, 0x40}) + Repeat(kFullRun, 8) + Bytes({'a', 0x00, 0x14})},
        // One byte more starts a second block, too short to code.
        CodingCase{"OneByteIntoTheSecondBlock", std::string(32769, 'a'),
                   Bytes({0x26, 0x00, 0x40, 0xFF, 0x40}) + Repeat(kFullRun, 8) +
                       Bytes({'a', 0x00, 0x14, 0x02, 0x00, 0x80, 'a'})}),
    [](const ::testing::TestParamInfo<CodingCase>& info) { return std::string(info.param.name); });

// What no coder writes but the block format allows is read as the format says.
TEST(ExpandStreamTest, ReadsWhatTheFormatAllows) {
    EXPECT_EQ(ExpandStream(Bytes({0x00, 0x00, 0x01, 0x00, 0x40})), "");  // blocks under 2 bytes
    // Any flag other than the stored flag means coded.
    EXPECT_EQ(ExpandStream(Bytes({0x07, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x04, 'a'})),
              std::string(20, 'a'));
    // The longest run count the item can hold: 0x0FFF + 16.
    EXPECT_EQ(ExpandStream(Bytes({0x07, 0x00, 0x40, 0x80, 0x00, 0x00, 0x0F, 0xFF, 'z'})),
              std::string(4111, 'z'));
}

std::string RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(random());
    return s;
}

// Text with repeats near and far, short runs and some noise, like document contents.
std::string TextLike(std::size_t n, unsigned seed) {
    static const char* const kWords[] = {"the ", "store ",    "item ",
                                         "\r\n", "category_", "  ",
                                         "0123", "reminder ", "www.example.org "};
    std::mt19937 random(seed);
    std::string s;
    while (s.size() < n) {
        const unsigned pick = random() % 12;
        if (pick < 9)
            s += kWords[pick];
        else if (pick == 9)
            s.append(random() % 40, '-');
        else
            s.push_back(static_cast<char>(random()));
    }
    s.resize(n);
    return s;
}

TEST(CompressStreamTest, RandomBytesAreStoredWithThreeBytesPerBlock) {
    const std::string contents = RandomBytes(40000, 1);
    const std::string stored = CompressStream(contents);
    ASSERT_EQ(stored.size(), 2u + 32769 + 2 + 7233);
    EXPECT_EQ(stored.substr(0, 3), Bytes({0x01, 0x80, 0x80}));
    EXPECT_EQ(stored.substr(2 + 32769, 3), Bytes({0x41, 0x1C, 0x80}));
    EXPECT_EQ(ExpandStream(stored), contents);
}

struct RoundTripCase {
    const char* kind;
    std::size_t size;
};

std::ostream& operator<<(std::ostream& os, const RoundTripCase& c) {
    return os << c.kind << ' ' << c.size;
}

class RoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTripTest, ExpandsToWhatWasCompressed) {
    const RoundTripCase& c = GetParam();
    const std::string kind = c.kind;
    const std::string contents = kind == "random" ? RandomBytes(c.size, 42)
                                 : kind == "text" ? TextLike(c.size, 42)
                                                  : std::string(c.size, '\0');
    const std::string stored = CompressStream(contents);
    const std::size_t blocks = (c.size + kCompressionBlockSize - 1) / kCompressionBlockSize;
    EXPECT_LE(stored.size(), c.size + 3 * blocks);
    EXPECT_EQ(ExpandStream(stored), contents);
}

std::vector<RoundTripCase> RoundTripCases() {
    std::vector<RoundTripCase> cases;
    for (const char* kind : {"random", "text", "zeros"})
        for (std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3},
                                 kCompressionBlockSize - 1, kCompressionBlockSize,
                                 kCompressionBlockSize + 1, std::size_t{200000}})
            cases.push_back({kind, size});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Sizes, RoundTripTest, ::testing::ValuesIn(RoundTripCases()),
                         [](const ::testing::TestParamInfo<RoundTripCase>& info) {
                             return std::string(info.param.kind) + "_" +
                                    std::to_string(info.param.size);
                         });

// Eight full runs make 32760 bytes, so whatever follows in the same block is near its limit.
const std::string kEightRuns = Repeat(kFullRun, 8);

struct DamageCase {
    const char* name;
    std::string stored;
};

std::ostream& operator<<(std::ostream& os, const DamageCase& c) {
    return os << c.name;
}

class DamagedTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedTest, RaisesCorruptDataError) {
    EXPECT_THROW(ExpandStream(GetParam().stored), CorruptDataError);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, DamagedTest,
    ::testing::Values(
        DamageCase{"LengthCutOff", Bytes({0x05})},
        DamageCase{"BlockCutOff", Bytes({0x05, 0x00, 0x80, 'a'})},
        DamageCase{"SecondBlockCutOff", Bytes({0x02, 0x00, 0x80, 'a', 0x03, 0x00, 0x80})},
        DamageCase{"BlockLongerThanAnyBlock", Bytes({0x02, 0x80, 0x80}) + std::string(32769, 'a')},
        DamageCase{"ControlWordCutOff", Bytes({0x02, 0x00, 0x40, 0x00})},
        DamageCase{"CopyBeforeTheStart", Bytes({0x05, 0x00, 0x40, 0x80, 0x00, 0x00, 0x13})},
        DamageCase{"CopyOneBeforeTheStart",
                   Bytes({0x08, 0x00, 0x40, 0x10, 0x00, 'a', 'b', 'c', 0x00, 0x40})},
        DamageCase{"CopyCutOff", Bytes({0x04, 0x00, 0x40, 0x80, 0x00, 0x00})},
        DamageCase{"RunCutOff", Bytes({0x06, 0x00, 0x40, 0x80, 0x00, 0x00, 0x00, 0x04})},
        DamageCase{"SecondControlWordCutOff",
                   Bytes({0x14, 0x00, 0x40, 0x00, 0x00}) + std::string(16, 'a') + Bytes({0x00})},
        DamageCase{"ControlWordWithoutItems", Bytes({0x15, 0x00, 0x40, 0x00, 0x00}) +
                                                  std::string(16, 'a') + Bytes({0x00, 0x00})},
        DamageCase{"RunPastTheBlock",
                   Bytes({0x27, 0x00, 0x40, 0xFF, 0x80}) + kEightRuns + kFullRun},
        DamageCase{"CopyPastTheBlock",
                   Bytes({0x26, 0x00, 0x40, 0xFF, 0x40}) + kEightRuns + Bytes({'a', 0x00, 0x1F})},
        DamageCase{"LiteralPastTheBlock", Bytes({0x2E, 0x00, 0x40, 0xFF, 0x00}) + kEightRuns +
                                              std::string(8, 'b') + Bytes({0x00, 0x00, 'c'})},
        DamageCase{"DamageInALaterBlock", Bytes({0x04, 0x00, 0x80, 'a', 'b', 'c', 0x05, 0x00, 0x40,
                                                 0x80, 0x00, 0x00, 0x13})}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// The same block without its damage decodes, so the cases above fail for the reason named.
TEST(DamagedTest, TheLimitItselfIsAccepted) {
    EXPECT_EQ(ExpandStream(Bytes({0x26, 0x00, 0x40, 0xFF, 0x40}) + kEightRuns +
                           Bytes({'a', 0x00, 0x14})),  // copy of 7 instead of 18
              std::string(32768, 'a'));
    EXPECT_EQ(
        ExpandStream(Bytes({0x2B, 0x00, 0x40, 0xFF, 0x00}) + kEightRuns + std::string(8, 'b')),
        std::string(32760, 'a') + std::string(8, 'b'));
}

}  // namespace
}  // namespace store
