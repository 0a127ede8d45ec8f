/*
 * Checks the pure functions behind stored links: how a typed link becomes its key, and how a
 * record is laid out as bytes and read back.
 */
#include "common/link_store.h"

#include <gtest/gtest.h>

#include <string>

#include "common/document_record.h"

namespace {

using common::LinkKey;
using common::LinkRecord;

TEST(LinkKeyTest, EmailAddressesAreLowerCasedWithoutMailtoWebLinksKeepTheirCase) {
    struct Case {
        const char* link;
        const char* key;
    };
    // In an address each "mailto:" goes, in whatever case and place, while a blank between words
    // stays.
    const Case cases[] = {
        {"  MAILTO:Joe@Example.COM  ", "joe@example.com"},
        {"mailto:a@b.c mailto:MAILTO:x", "a@b.c x"},
        {"HTTP://Example.com/Path ", "HTTP://Example.com/Path"},
        {"WWW.Example.com", "WWW.Example.com"},
        // Without "@" the text is no address: "mailto:" stays.
        {"mailto:nobody", "mailto:nobody"},
    };
    for (const Case& c : cases) EXPECT_EQ(LinkKey(c.link), c.key) << c.link;
    // Keys are cut to 255 bytes.
    EXPECT_EQ(LinkKey(std::string(300, 'w')).size(), 255u);
    EXPECT_TRUE(common::IsEmailLinkKey("joe@example.com"));
    EXPECT_FALSE(common::IsEmailLinkKey("http://example.com"));
}

TEST(LinkRecordTest, FourCrLfLinesAfterTheirLength) {
    // 0x0f is 15: seven letters and four line ends of two bytes, 19 with the length itself.
    EXPECT_EQ(common::EncodeLinkRecord({"Example", {}}),
              std::string("\x0f\0\0\0Example\r\n\r\n\r\n\r\n", 19));
    EXPECT_EQ(common::EncodeLinkRecord({"", {}}), std::string("\x08\0\0\0\r\n\r\n\r\n\r\n", 12));
    const LinkRecord full{"Site", {"a", "b", "c"}};
    EXPECT_EQ(common::DecodeLinkRecord(common::EncodeLinkRecord(full)), full);
    // The length promises 32 bytes and two follow; the next text is too short even for the length.
    EXPECT_THROW(common::DecodeLinkRecord(std::string("\x20\0\0\0ab", 6)), common::EDamagedRecord);
    EXPECT_THROW(common::DecodeLinkRecord("ab"), common::EDamagedRecord);
}

}  // namespace
