/*
 * Tests the buffered stream for index files, which hold NUL-terminated texts and 32-bit numbers
 * one after another. The parameterized tests write or read the same values with several buffer
 * requests and compare them with a file image built in memory without the stream, so an error
 * shared by reader and writer can't hide. The remaining tests cover the ends: empty and cut-off
 * files, overlong texts and seeking.
 */
#include "store/bf_stream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace store {
namespace {

// One value of an index: a key or a 32-bit number.
struct Value {
    // Tells which member counts. The other keeps its default, so the defaulted comparison works
    // for both sorts of value.
    bool isText;
    std::string text;
    int32_t number = 0;
    bool operator==(const Value&) const = default;
};

// Low byte first, whatever the byte order of the host: 7 gives 07 00 00 00. The shifts work on the
// unsigned value, so -1 gives four FF bytes.
std::string LittleEndian(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    return {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
            static_cast<char>(u >> 24)};
}

// Index-like values whose lengths vary, so they straddle any buffer size somewhere.
std::vector<Value> SampleValues() {
    // The fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937 rng(42);
    std::vector<Value> values;
    for (int i = 0; i < 3000; ++i) {
        // Lengths run from 0 to 255, the longest text the stream keeps, so no sample is cut.
        const auto len = static_cast<std::size_t>(rng() % 256);
        values.push_back({true, std::string(len, static_cast<char>('a' + i % 26))});
        for (int j = 0; j < 3; ++j) values.push_back({false, {}, static_cast<int32_t>(rng())});
    }
    // The file ends with the edge cases: an empty text, which is a lone NUL, and a negative
    // number.
    values.push_back({true, ""});
    values.push_back({false, {}, -1});
    return values;
}

// The expected file: each text with its NUL, each number as four bytes, and nothing between them.
std::string Unbuffered(const std::vector<Value>& values) {
    std::string bytes;
    for (const Value& v : values) bytes += v.isText ? v.text + '\0' : LittleEndian(v.number);
    return bytes;
}

class BFStreamTest : public TempDirTest {
  protected:
    // The file doesn't say which sort of value comes next, so the caller passes the expected
    // values as the shape to read by. A failed read ends the loop, and the shorter result then
    // fails the caller's comparison.
    std::vector<Value> ReadAll(const std::string& path, int32_t request,
                               const std::vector<Value>& shape) {
        TBFStream in(FileEnv::Default(), path, request, OpenMode::kRead);
        std::vector<Value> out;
        for (const Value& v : shape) {
            Value got{v.isText, {}};
            const bool ok = v.isText ? in.ReadText(got.text) : in.ReadInt32(got.number);
            if (!ok) break;
            out.push_back(got);
        }
        int32_t extra;
        EXPECT_FALSE(in.ReadInt32(extra)) << "data after the last value";
        return out;
    }
};

// Joins the file helpers of the fixture with the buffer request, which each test gets from
// GetParam().
class BufferSizes : public BFStreamTest, public ::testing::WithParamInterface<int32_t> {};

TEST_P(BufferSizes, WritingProducesTheUnbufferedFile) {
    const std::vector<Value> values = SampleValues();
    const std::string path = Path("index");
    {
        TBFStream out(FileEnv::Default(), path, GetParam(), OpenMode::kCreate);
        for (const Value& v : values) v.isText ? out.WriteText(v.text) : out.WriteInt32(v.number);
        out.Close();
    }
    EXPECT_EQ(ReadFile(path), Unbuffered(values));
}

// Close is left out on purpose: these eight bytes must reach the file when the stream goes out of
// scope.
TEST_P(BufferSizes, DestructorWritesTheLastBytes) {
    const std::string path = Path("index");
    {
        TBFStream out(FileEnv::Default(), path, GetParam(), OpenMode::kCreate);
        out.WriteInt32(7);
        out.WriteText("key");
    }
    // The length 4 is given because a string made from the bare literal would stop at the NUL.
    EXPECT_EQ(ReadFile(path), LittleEndian(7) + std::string("key\0", 4));
}

TEST_P(BufferSizes, ReadingAcrossBufferEndsGivesTheSameValues) {
    const std::vector<Value> values = SampleValues();
    const std::string path = Path("index");
    WriteFile(path, Unbuffered(values));
    EXPECT_EQ(ReadAll(path, GetParam(), values), values);
}

// 1024 and 1031 make values straddle the buffer's end; -1 reads the whole file at once.
INSTANTIATE_TEST_SUITE_P(Requests, BufferSizes, ::testing::Values(0, 1031, 4096, 32768, -1));

// A failed read must leave its argument alone, hence the start values 99 and "unchanged".
TEST_F(BFStreamTest, EmptyFileHasNoValues) {
    WriteFile(Path("empty"), "");
    TBFStream in(FileEnv::Default(), Path("empty"), -1, OpenMode::kRead);
    int32_t number = 99;
    std::string text = "unchanged";
    EXPECT_FALSE(in.ReadInt32(number));
    EXPECT_FALSE(in.ReadText(text));
    EXPECT_EQ(number, 99);
    EXPECT_EQ(text, "unchanged");
}

TEST_F(BFStreamTest, ValuesCutShortAtTheEndAreNotRead) {
    WriteFile(Path("f"), std::string("abc\0def", 7));
    TBFStream in(FileEnv::Default(), Path("f"), -1, OpenMode::kRead);
    std::string text;
    ASSERT_TRUE(in.ReadText(text));
    EXPECT_EQ(text, "abc");
    EXPECT_FALSE(in.ReadText(text));  // "def" has no NUL
    EXPECT_EQ(text, "abc");

    // After the 5 only two bytes remain, too few for a number, so v keeps the 5.
    WriteFile(Path("g"), LittleEndian(5) + "xy");
    TBFStream ints(FileEnv::Default(), Path("g"), -1, OpenMode::kRead);
    int32_t v = 0;
    ASSERT_TRUE(ints.ReadInt32(v));
    EXPECT_EQ(v, 5);
    EXPECT_FALSE(ints.ReadInt32(v));
    EXPECT_EQ(v, 5);
}

// A damaged index may hold a "key" longer than the whole buffer; reading it must end.
TEST_F(BFStreamTest, TextLongerThanTheBufferGivesFalse) {
    // The NUL comes only after 5000 bytes, far beyond the 1024 requested, so the read has to give
    // up.
    WriteFile(Path("f"), std::string(5000, 'k') + '\0' + LittleEndian(1));
    TBFStream in(FileEnv::Default(), Path("f"), 1024, OpenMode::kRead);
    std::string text = "unchanged";
    EXPECT_FALSE(in.ReadText(text));
    EXPECT_EQ(text, "unchanged");
}

TEST_F(BFStreamTest, LongTextsAreCutTo255BytesOnACharacterBoundary) {
    const std::string euro = "\xE2\x82\xAC";
    std::string longKey;
    for (int i = 0; i < 100; ++i) longKey += euro;  // 300 bytes; byte 255 is mid-character
    WriteFile(Path("f"), longKey + '\0' + LittleEndian(9));
    TBFStream in(FileEnv::Default(), Path("f"), -1, OpenMode::kRead);
    std::string text;
    int32_t after = 0;
    ASSERT_TRUE(in.ReadText(text));
    EXPECT_EQ(text, longKey.substr(0, 255));  // 85 whole characters
    // The reader must also pass over the 45 bytes it dropped and the NUL, or this number would
    // come from the rest of the text.
    ASSERT_TRUE(in.ReadInt32(after));
    EXPECT_EQ(after, 9);

    {
        TBFStream out(FileEnv::Default(), Path("w"), 1024, OpenMode::kCreate);
        // The writer cuts as well: 301 bytes become 255 plus the NUL. The next text ends at its
        // inner NUL, since a reader would otherwise find two texts there.
        out.WriteText(longKey + "x");
        out.WriteText(std::string("a\0b", 3));
        out.Close();
    }
    EXPECT_EQ(ReadFile(Path("w")), longKey.substr(0, 255) + '\0' + std::string("a\0", 2));
}

TEST_F(BFStreamTest, SeekRereadsFromTheNewPosition) {
    WriteFile(Path("f"), LittleEndian(1) + LittleEndian(2) + LittleEndian(3));
    TBFStream in(FileEnv::Default(), Path("f"), -1, OpenMode::kRead);
    int32_t v = 0;
    ASSERT_TRUE(in.ReadInt32(v));
    ASSERT_TRUE(in.ReadInt32(v));
    // Positions are byte offsets from the start. Two numbers were read, so the stream stood at 8;
    // going back to 4 must yield the 2 again and not the 3 that came next.
    EXPECT_EQ(in.Seek(4), 4);
    ASSERT_TRUE(in.ReadInt32(v));
    EXPECT_EQ(v, 2);
}

}  // namespace
}  // namespace store
