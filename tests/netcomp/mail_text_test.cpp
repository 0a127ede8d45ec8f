// The text of a mailed document as it goes on the wire: quoted-printable body lines with
// dot-stuffing, header values in the mail standards' form, the date, and the refusal of
// fields that could smuggle in header lines or commands.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "netcomp/header_text.h"
#include "netcomp/mail_body.h"
#include "netcomp/mail_date.h"
#include "netcomp/mail_fields.h"
#include "netcomp/quoted_printable.h"

namespace netcomp::test {
namespace {

using Lines = std::vector<std::string>;

// Splits at CR LF pairs only; a lone CR or LF stays inside its piece. There is always at least one
// piece, and a text that ends in CR LF gives an empty last one: "a\r\n" becomes "a" and "".
std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) return lines;
        start = end + 2;
    }
}

// Gathers six bits per digit and puts out a byte whenever eight are waiting. For "QQ==" the two
// digits of value 16 make 1040 in twelve bits; shifted right by four that is 65, "A", and the
// first "=" ends the loop. The input must hold base64 digits only, because an unknown character is
// not reported. Bits already used may run off the top of the group, since only the low ones are
// read.
std::string Base64Decode(const std::string& text) {
    static const std::string kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned group = 0;
    int bits = 0;
    for (char c : text) {
        if (c == '=') break;
        group = (group << 6) | static_cast<unsigned>(kDigits.find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((group >> bits) & 0xFF);
        }
    }
    return out;
}

TEST(QuotedPrintableTest, LinesAreSevenBitAndShortAndKeepEveryByte) {
    struct Case {
        std::string line;
        Lines wire;
    };
    // The lengths lie around the limit of 76, which includes the "=" of a soft break. After 74
    // characters an escape of three would reach 77, so the break comes first; after 73 it fits
    // exactly. A blank or tab is escaped only at the end of the line. The NUL case gives its
    // length of 8, as the text would otherwise end at the NUL.
    const std::string x73(73, 'x'), x74(74, 'x'), x75(75, 'x'), x76(76, 'x');
    const std::vector<Case> cases = {
        {"", {""}},
        {"plain text", {"plain text"}},
        {"a=b", {"a=3Db"}},
        {"blank at end ", {"blank at end=20"}},
        {"tab at end\t", {"tab at end=09"}},
        {"Gr\xC3\xBC\xC3\x9F", {"Gr=C3=BC=C3=9F"}},
        {std::string("nul\0del\x7F", 8), {"nul=00del=7F"}},
        {x76, {x76}},
        {x76 + "y", {x75 + "=", "xy"}},
        // An escape is never split by a soft line break.
        {x74 + "\xC3\xA9", {x74 + "=", "=C3=A9"}},
        {x74 + " ", {x74 + "=", "=20"}},
        {x73 + " ", {x73 + "=20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const Lines wire = QuotedPrintableLines(c.line);
        EXPECT_EQ(wire, c.wire);
        for (const std::string& line : wire) EXPECT_LE(line.size(), 76u);
    }
}

TEST(MailBodyTest, LinesAreSplitStrippedOfStyleCodesAndDotStuffed) {
    struct Case {
        std::string text;
        Lines wire;
    };
    const std::string x75(75, 'x');
    // CR LF, a lone CR and a lone LF each end a line, and a final line break leaves an empty last
    // line. Dots are doubled after the soft breaks are made, because a "." that starts any wire
    // line counts. The literals are cut after some codes because a hex escape would swallow a
    // following letter such as the "b" of "bold".
    const std::vector<Case> cases = {
        {"one\r\ntwo", {"one", "two"}},
        {"lf\ncr\rcrlf\r\n", {"lf", "cr", "crlf", ""}},
        {"\x02"
         "bold\x02 \x01it\x01 \x15u\x15 \x03h\x03 \x04"
         "f\x04",
         {"bold it u h f"}},
        {"a\r\n.\r\n.b\r\n..", {"a", "..", "..b", "..."}},
        // A soft line break that puts a "." first is stuffed as well.
        {x75 + ".y", {x75 + "=", "..y"}},
        {"", {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(BodyWireLines(c.text), c.wire);
    }
    // Just the codes 1 to 4 and hex 15 are removed; a tab or another control character stays in
    // the text.
    EXPECT_EQ(RemoveStyleCodes("\x01\x02\x03\x04\x15keep\t\x05"), "keep\t\x05");
}

TEST(HeaderTextTest, AsciiStaysAndOtherTextBecomesEncodedWords) {
    // An ASCII value is written unchanged, and an empty one keeps the blank after the colon. One
    // letter outside ASCII is enough to have the whole value encoded, not just that letter.
    EXPECT_EQ(HeaderLine("Subject", "Hello there"), "Subject: Hello there");
    EXPECT_EQ(HeaderLine("Subject", ""), "Subject: ");
    EXPECT_EQ(HeaderLine("Subject",
                         "Gr\xC3\xBC\xC3\x9F"
                         "e"),
              "Subject: =?utf-8?B?R3LDvMOfZQ==?=");
    // Text that a reader would take for an encoded word is encoded itself.
    EXPECT_EQ(HeaderLine("Subject", "=?utf-8?B?QQ==?="),
              "Subject: =?utf-8?B?PT91dGYtOD9CP1FRPT0/PQ==?=");
}

TEST(HeaderTextTest, LongValuesAreFoldedWithoutChangingTheirText) {
    std::string words;
    for (int i = 0; i < 40; ++i) words += (i ? " word" : "word") + std::to_string(i);
    std::string umlauts;
    for (int i = 0; i < 50; ++i) umlauts += "\xC3\xA4\xE2\x82\xAC ";  // a 2- and a 3-byte character
    const std::string noBlanks(1200, 'z');
    // The three values need different folding: the words can break at their blanks, the umlauts
    // have to be encoded anyway, and the 1200 letters offer no place to break, so they are encoded
    // although they are ASCII.
    for (const std::string& value : {words, umlauts, noBlanks}) {
        SCOPED_TRACE(value.substr(0, 20));
        const std::string header = HeaderLine("Subject", value);
        const Lines lines = SplitCrLf(header);
        EXPECT_GT(lines.size(), 1u);
        std::string unfolded;
        std::string decoded;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(lines[i].size(), 78u) << lines[i];
            unfolded += lines[i];
            // Drops "Subject: ", nine characters, from the first line and the folding blank from
            // each later one.
            const std::string body = i == 0 ? lines[i].substr(9) : lines[i].substr(1);
            if (body.rfind("=?utf-8?B?", 0) == 0) {
                // Each word holds whole characters, so each decodes on its own.
                const std::string bytes = Base64Decode(body.substr(10, body.size() - 12));
                // A UTF-8 continuation byte has 10 as its top bits. If no word starts with one, no
                // character was divided between two words.
                EXPECT_NE(static_cast<unsigned char>(bytes.front()) & 0xC0, 0x80u);
                decoded += bytes;
            }
        }
        // Folded words keep their own blanks, so joining the lines restores the header. For the
        // other two the joined decoded words must be the whole value; a line left unencoded would
        // be missing from them.
        if (value == words) {
            EXPECT_EQ(unfolded, "Subject: " + value);
        } else {
            EXPECT_EQ(decoded, value);
        }
    }
}

TEST(HeaderTextTest, LongAddressListsFoldAfterCommas) {
    std::string list;
    for (int i = 0; i < 12; ++i)
        list += (i ? "," : "") + std::string("person") + std::to_string(i) + "@example.com";
    const std::string header = AddressHeaderLine("To", list);
    std::string unfolded;
    for (const std::string& line : SplitCrLf(header)) {
        EXPECT_LE(line.size(), 78u);
        // Unlike the folded words of a subject, the blank that starts a continuation line here is
        // added by the folding and is not part of the list, so it is taken off before the
        // comparison.
        unfolded += line.front() == ' ' ? line.substr(1) : line;
    }
    EXPECT_EQ(unfolded, "To: " + list);
    EXPECT_EQ(AddressHeaderLine("To", "a@example.com,b@example.org"),
              "To: a@example.com,b@example.org");
}

TEST(MailDateTest, EnglishNamesTwoDigitDayAndTheOffsetFromUtc) {
    struct Case {
        int year, month, day, hour, minute, second;
        long offset;
        std::string text;
    };
    // The offset is in seconds east of UTC: 19800 is 5 hours 30 minutes, "+0530", and in "-0330"
    // the sign covers the minutes too. No case falls on a Wednesday, the day that tm_wday claims
    // below, so a date that trusted it would fail each time.
    const std::vector<Case> cases = {
        {2026, 12, 17, 11, 18, 13, 0, "Thu, 17 Dec 2026 11:18:13 +0000"},
        {2024, 2, 29, 23, 59, 59, 19800, "Thu, 29 Feb 2024 23:59:59 +0530"},
        {1999, 3, 1, 0, 0, 0, -12600, "Mon, 01 Mar 1999 00:00:00 -0330"},
        {2000, 1, 2, 7, 5, 9, 3600, "Sun, 02 Jan 2000 07:05:09 +0100"},
    };
    for (const Case& c : cases) {
        std::tm local{};
        local.tm_year = c.year - 1900;
        local.tm_mon = c.month - 1;
        local.tm_mday = c.day;
        local.tm_hour = c.hour;
        local.tm_min = c.minute;
        local.tm_sec = c.second;
        local.tm_wday = 3;  // whatever the caller left there, the day is worked out
        EXPECT_EQ(FormatMailDate(local, c.offset), c.text);
    }
}

TEST(MailFieldsTest, ControlCharactersAnywhereAreRefused) {
    for (const std::string& bad :
         std::vector<std::string>{"\r", "\n", "\t", "\x01", "\x15", "\x7F", std::string(1, '\0')}) {
        // The characters cannot be printed, so the trace shows their codes.
        SCOPED_TRACE(static_cast<int>(bad[0]));
        EXPECT_TRUE(HasControlCharacter("a" + bad + "b"));
        MailFields fields{
            "me@example.com", {"a@example.com"}, "me@example.com", "a@example.com", "Hello"};
        // The unchanged fields must pass first; each copy below then differs in one field, so its
        // refusal can only come from the added character.
        EXPECT_EQ(RefusedMailField(fields), "");
        auto sender = fields;
        sender.fromName += bad;
        EXPECT_EQ(RefusedMailField(sender),
                  "The sender's address must not contain line breaks or other control characters.");
        auto from = fields;
        from.hdrFrom += bad;
        EXPECT_EQ(RefusedMailField(from), RefusedMailField(sender));
        auto recipient = fields;
        // The bad address comes after a good one, so the check has to go through the whole list,
        // and the character is its first, where the other fields have it last.
        recipient.recipients.push_back(bad + "x@example.com");
        EXPECT_EQ(
            RefusedMailField(recipient),
            "A recipient's address must not contain line breaks or other control characters.");
        auto to = fields;
        to.hdrTo += bad;
        EXPECT_EQ(RefusedMailField(to), RefusedMailField(recipient));
        auto subject = fields;
        subject.hdrSubject += bad;
        EXPECT_EQ(RefusedMailField(subject),
                  "The subject must not contain line breaks or other control characters.");
    }
    // Bytes from 0x80 up are not control characters. Where char is signed they are negative, so a
    // plain comparison with the blank would wrongly refuse them.
    EXPECT_FALSE(
        HasControlCharacter("Gr\xC3\xBC\xC3\x9F"
                            "e and blanks"));
}

// An address is the address alone: what would add parameters to MAIL FROM or RCPT TO, or go
// out as 8-bit bytes, is refused; the subject may hold blanks and any letters.
TEST(MailFieldsTest, AddressesAreRefusedUnlessPlainAndAscii) {
    // These fields pass as they are: an empty recipient is accepted, and the subject may hold what
    // an address may not.
    const MailFields fields{"me@example.com",
                            {"a@example.com", ""},
                            "me@example.com",
                            "a@example.com",
                            "Gr\xC3\xBC\xC3\x9F"
                            "e <and> blanks"};
    EXPECT_EQ(RefusedMailField(fields), "");
    const std::string form = " must be a plain address, without \"<\", \">\" or blanks.";
    const std::string ascii = " must be written in ASCII characters only.";
    const std::pair<std::string, std::string> cases[] = {
        {"x@example.com> NOTIFY=NEVER", form},
        {"<x@example.com>", form},
        {"x y@example.com", form},
        {"j\xC3\xB6rg@example.com", ascii},
        {"j\xF6rg@example.com", ascii},
    };
    // The first address would close the angle bracket of the command early and add NOTIFY as a
    // parameter. The last holds a lone 0xF6, which is not valid UTF-8, and gets the same answer as
    // the well-formed letter.
    for (const auto& [address, why] : cases) {
        SCOPED_TRACE(address);
        auto sender = fields;
        sender.fromName = address;
        EXPECT_EQ(RefusedMailField(sender), "The sender's address" + why);
        auto recipient = fields;
        recipient.recipients.push_back(address);
        EXPECT_EQ(RefusedMailField(recipient), "A recipient's address" + why);
    }
}

}  // namespace
}  // namespace netcomp::test
