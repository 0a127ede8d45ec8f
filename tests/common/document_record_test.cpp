/*
 * Pins the byte layout of a stored document record and the line format of the header inside it. A
 * record is a header and a text, each preceded by its length; the header in turn is a run of lines
 * whose position gives their meaning. The tests go from whole records through damaged ones to
 * HeaderFromHead, which works on just the first bytes, and then to building, splitting and reading
 * header lines and bookmarks. Damage to a record raises EDamagedRecord, whereas lines absent from
 * a header simply read as empty.
 */
#include "common/document_record.h"

#include <gtest/gtest.h>

#include "common/document_header.h"

namespace common {
namespace {

using namespace std::string_literals;

TEST(DocumentRecordTest, SmallRecordHasTheExactLayout) {
    std::string bytes = EncodeDocumentRecord("N\r\n", "hi");
    // The s suffix keeps the NUL bytes of the lengths; as a plain C string the expected value
    // would end after its first byte.
    EXPECT_EQ(bytes, "\x03\x00\x00\x00N\r\n\x02\x00\x00\x00hi"s);
}

// 0x012345 needs three bytes, stored lowest first as 45 23 01 00. The four zero bytes before it
// are the length of the empty header.
TEST(DocumentRecordTest, LengthsAreLittleEndianBeyondOneByte) {
    std::string text(0x012345, 'a');
    std::string bytes = EncodeDocumentRecord("", text);
    EXPECT_EQ(bytes.substr(0, 8), "\x00\x00\x00\x00\x45\x23\x01\x00"s);
    EXPECT_EQ(DecodeDocumentRecord(bytes).text, text);
}

class RoundTripTest : public ::testing::TestWithParam<DocumentRecord> {};

TEST_P(RoundTripTest, DecodeGivesBackWhatWasEncoded) {
    EXPECT_EQ(DecodeDocumentRecord(EncodeDocumentRecord(GetParam())), GetParam());
}

// The literal is split after \x02 because a hex escape takes in every hex digit that follows, and
// the b of "bold" is one.
INSTANTIATE_TEST_SUITE_P(Records, RoundTripTest,
                         ::testing::Values(DocumentRecord{"", ""},
                                           DocumentRecord{
                                               "Note\r\n\r\n45000\r\n45000\r\n0|\r\n\r\n\r\n", ""},
                                           // Style codes, NUL bytes and UTF-8 are just bytes.
                                           DocumentRecord{"Ünïcode\r\n",
                                                          "a\x02"
                                                          "bold\x02\r\n\0z"s},
                                           DocumentRecord{"h", std::string(70000, '\xFF')}));

TEST(DocumentRecordTest, BytesAfterTheTextAreIgnored) {
    std::string bytes = EncodeDocumentRecord("H\r\n", "text") + "leftover";
    EXPECT_EQ(DecodeDocumentRecord(bytes), (DocumentRecord{"H\r\n", "text"}));
}

class DamagedRecordTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DamagedRecordTest, RaisesDamagedDocumentRecord) {
    try {
        DecodeDocumentRecord(GetParam());
        FAIL() << "decoded";
    } catch (const EDamagedRecord& e) {
        EXPECT_STREQ(e.what(), "Damaged document record");
    }
}

// The huge lengths catch careless arithmetic: in 32 bits 0xFFFFFFFF + 4 wraps to 3 and would seem
// to fit, and 0x80000000 is negative when taken as signed. The literals are split before "abcd" so
// that the a does not become part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Values, DamagedRecordTest,
    ::testing::Values(""s,              // nothing at all
                      "\x01\x00\x00"s,  // short header length
                      "\x05\x00\x00\x00"
                      "abcd"s,  // header runs past end
                      "\xFF\xFF\xFF\xFF"s
                      "abcd"s,                       // header length huge
                      "\x01\x00\x00\x00h"s,          // text length missing
                      "\x01\x00\x00\x00h\x02\x00"s,  // text length short
                      "\x01\x00\x00\x00h\x05\x00\x00\x00"
                      "abcd"s,                                // text runs past end
                      "\x00\x00\x00\x00\x00\x00\x00\x80"s));  // text length huge

// Reading only a value's first bytes: at any cut the header comes out whole or not at all,
// and a damaged value is never taken for a sound one once its lengths are in the head.
TEST_P(DamagedRecordTest, AHeadNeverGivesAHeaderOfADamagedValue) {
    const std::string& value = GetParam();
    for (std::size_t cut = 0; cut <= value.size(); ++cut) {
        try {
            // The full size is passed along with the head, so a text running past the end can be
            // noticed before the text is read. In the case with text length 5, nine bytes hold
            // both lengths, and 9 + 5 = 14 exceeds the size of 13. No answer and an exception are
            // both accepted here; a header is not.
            EXPECT_FALSE(HeaderFromHead(std::string_view(value).substr(0, cut), value.size()))
                << cut;
        } catch (const EDamagedRecord&) {
        }
    }
    EXPECT_THROW(HeaderFromHead(value, value.size()), EDamagedRecord);
}

TEST_P(RoundTripTest, AHeadGivesTheHeaderOnceItHoldsBothLengths) {
    const std::string value = EncodeDocumentRecord(GetParam());
    // Two four-byte lengths plus the header itself. For the header "h" that is 9, so cuts 0 to 8
    // give nothing and cuts 9 to 12 give "h".
    const std::size_t needed = 8 + GetParam().header.size();
    // Three bytes past the needed ones show that the text may be partly there; going through all
    // 70000 bytes of the longest case would add nothing.
    for (std::size_t cut = 0; cut <= std::min(value.size(), needed + 3); ++cut) {
        const std::optional<std::string_view> header =
            HeaderFromHead(std::string_view(value).substr(0, cut), value.size());
        if (cut < needed && cut < value.size()) {
            EXPECT_FALSE(header) << cut;
        } else {
            ASSERT_TRUE(header) << cut;
            EXPECT_EQ(*header, GetParam().header);
        }
    }
}

// ---- header -------------------------------------------------------------------------------

TEST(DocumentHeaderTest, EditorHeaderHasNineLines) {
    DocumentHeader h;
    h.name = "Note";
    h.reminder = 45000.5;
    h.modified = 36526.5;
    h.created = 36526;
    h.imageIndex = 0;
    h.caretLine = 4;
    h.caretColumn = 7;
    h.topLine = 2;
    // The index is the bookmark's number and comes second in the text: slot 0 holding 3 is written
    // as "3:0,".
    h.bookmarks[0] = 3;
    h.bookmarks[5] = 12;
    EXPECT_EQ(BuildHeaderText(h),
              "Note\r\n45000.5\r\n36526.5\r\n36526\r\n0|\r\n4\r\n7\r\n2\r\n3:0,12:5,\r\n");
}

TEST(DocumentHeaderTest, ShortHeaderHasSevenLinesWithEmptyReminderAndCaret) {
    DocumentHeader h;
    h.name = "Dropped";
    h.modified = h.created = 45123.25;
    h.imageIndex = -1;
    // With neither caret nor bookmarks set, the last two lines are dropped, but the two caret
    // lines stay as empty ones so that positions before them and their own remain fixed.
    EXPECT_EQ(BuildHeaderText(h), "Dropped\r\n\r\n45123.25\r\n45123.25\r\n-1|\r\n\r\n\r\n");
}

struct SplitCase {
    std::string header;
    std::vector<std::string> lines;
};

class SplitHeaderTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitHeaderTest, SplitsIntoLines) {
    auto lines = SplitHeaderLines(GetParam().header);
    EXPECT_EQ(lines, GetParam().lines);
    // Lines past the end read as empty, so 6- and 7-line headers load like full ones.
    EXPECT_EQ(HeaderLineAt(lines, kHeaderBookmarks), lines.size() > 8 ? lines[8] : "");
    EXPECT_EQ(HeaderLineAt(lines, -1), "");
    // The single-line reader gives the same line at every index, past the end included.
    for (int i = -1; i <= static_cast<int>(lines.size()) + 1; ++i) {
        // HeaderLineView works on the raw header without splitting it first, so it has to
        // recognise line ends just as SplitHeaderLines does.
        EXPECT_EQ(HeaderLineView(GetParam().header, i), HeaderLineAt(lines, i)) << i;
    }
}

// "\r\n" counts as one line end, and a lone "\r" or "\n" as one each, so "\r\r\n\n\r" makes four
// empty lines. An end after the last line opens no further line, while a last line without one
// still counts.
INSTANTIATE_TEST_SUITE_P(
    Headers, SplitHeaderTest,
    ::testing::Values(SplitCase{"", {}},
                      SplitCase{"N\r\n\r\n1\r\n2\r\n0|\r\n5\r\n", {"N", "", "1", "2", "0|", "5"}},
                      SplitCase{"N\r\n\r\n1\r\n2\r\n-1|\r\n\r\n\r\n",
                                {"N", "", "1", "2", "-1|", "", ""}},
                      SplitCase{"N\r\n\r\n1\r\n2\r\n0|\r\n3\r\n4\r\n9\r\n1:1,\r\n",
                                {"N", "", "1", "2", "0|", "3", "4", "9", "1:1,"}},
                      // Other line ends and a missing last one.
                      SplitCase{"a\nb\rc\r\n\nd", {"a", "b", "c", "", "d"}},
                      SplitCase{"\r\r\n\n\r", {"", "", "", ""}}));

TEST(BookmarksTest, FormatsSetBookmarksInRisingNumber) {
    Bookmarks marks;
    EXPECT_EQ(FormatBookmarks(marks), "");
    marks[9] = 0;
    marks[1] = 40;
    // Slot 9 holds 0 and is still written: zero is a set bookmark, so it must not be used to mark
    // an empty slot.
    EXPECT_EQ(FormatBookmarks(marks), "40:1,0:9,");
}

TEST(BookmarksTest, ParsesFieldsUpToTheFirstEmptyOne) {
    using V = std::vector<BookmarkEntry>;
    EXPECT_EQ(ParseBookmarks(""), V{});
    EXPECT_EQ(ParseBookmarks("3:0,12:5,"), (V{{3, 0}, {12, 5}}));
    // An empty field ends the list quietly, and what was read before it is kept.
    EXPECT_EQ(ParseBookmarks("3:0,,7:7,"), (V{{3, 0}}));
    EXPECT_EQ(ParseBookmarks("3:0"), (V{{3, 0}}));
    // A malformed field voids the whole list. The std::nullopt it gives differs from the empty
    // list that empty text gives, so callers can tell damage from no bookmarks.
    EXPECT_EQ(ParseBookmarks("3:x,"), std::nullopt);
    EXPECT_EQ(ParseBookmarks("30,"), std::nullopt);
    // The number is too large for a 32-bit int and must be refused, not wrapped.
    EXPECT_EQ(ParseBookmarks("99999999999:1,"), std::nullopt);
}

}  // namespace
}  // namespace common
