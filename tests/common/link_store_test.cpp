#include "common/link_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "common/document_record.h"
#include "store/qdb.h"
#include "temp_dir.h"

namespace {

using common::LinkKey;
using common::LinkRecord;

TEST(LinkKeyTest, EmailAddressesAreLowerCasedWithoutMailtoWebLinksKeepTheirCase) {
    struct Case {
        const char* link;
        const char* key;
    };
    const Case cases[] = {
        {"  MAILTO:Joe@Example.COM  ", "joe@example.com"},
        {"mailto:a@b.c mailto:MAILTO:x", "a@b.c x"},
        {"HTTP://Example.com/Path ", "HTTP://Example.com/Path"},
        {"WWW.Example.com", "WWW.Example.com"},
        // Without "@" the text is no address: "mailto:" stays.
        {"mailto:nobody", "mailto:nobody"},
    };
    for (const Case& c : cases) EXPECT_EQ(LinkKey(c.link), c.key) << c.link;
    EXPECT_EQ(LinkKey(std::string(300, 'w')).size(), 255u);
    EXPECT_TRUE(common::IsEmailLinkKey("joe@example.com"));
    EXPECT_FALSE(common::IsEmailLinkKey("http://example.com"));
}

TEST(LinkRecordTest, FourCrLfLinesAfterTheirLength) {
    EXPECT_EQ(common::EncodeLinkRecord({"Example", {}}),
              std::string("\x0f\0\0\0Example\r\n\r\n\r\n\r\n", 19));
    EXPECT_EQ(common::EncodeLinkRecord({"", {}}), std::string("\x08\0\0\0\r\n\r\n\r\n\r\n", 12));
    const LinkRecord full{"Site", {"a", "b", "c"}};
    EXPECT_EQ(common::DecodeLinkRecord(common::EncodeLinkRecord(full)), full);
    EXPECT_THROW(common::DecodeLinkRecord(std::string("\x20\0\0\0ab", 6)), common::EDamagedRecord);
    EXPECT_THROW(common::DecodeLinkRecord("ab"), common::EDamagedRecord);
}

class StoreLinkTest : public ::testing::Test {
  protected:
    std::vector<std::pair<std::string, std::string>> Records() {
        store::TQDB db;
        db.SetFileName(path);
        std::vector<std::pair<std::string, std::string>> records;
        std::vector<std::string> keys;
        db.ListKeys(keys);
        for (const std::string& key : keys) {
            std::string value;
            EXPECT_TRUE(db.LocateKey(key));
            db.ReadItem(value);
            records.emplace_back(key, value);
        }
        db.Close();
        return records;
    }
    void Store(const std::string& link, const std::string& name) {
        store::TQDB db;
        common::StoreLink(db, locks, path, link, {name, {}});
    }

    TempDir dir;
    fileio::DatabaseLocks locks{fileio::FileEnv::Default(), {}, {}};
    std::string path = dir.File("links.db");
};

TEST_F(StoreLinkTest, AddingAgainInOtherLettersReplacesTheNameAndKeepsTheFirstKey) {
    Store("MAILTO:Joe@Example.COM ", "Joe");
    Store("HTTP://Example.com/A", "First");
    Store("http://example.com/a", "Second");
    Store("mailto:joe@example.com", "Joe Bloggs");
    const auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].first, "HTTP://Example.com/A");
    EXPECT_EQ(records[0].second, common::EncodeLinkRecord({"Second", {}}));
    EXPECT_EQ(records[1].first, "joe@example.com");
    EXPECT_EQ(records[1].second, std::string("\x12\0\0\0Joe Bloggs\r\n\r\n\r\n\r\n", 22));
}

TEST_F(StoreLinkTest, ReadLinksGivesEveryLinkInKeyOrderAndPassesOverADamagedRecord) {
    Store("http://b.org", "B");
    Store("Joe@Example.com", "Joe|Bloggs");
    Store("HTTP://a.org", "A");
    {
        store::TQDB db;
        db.SetFileName(path);
        db.AddItem(std::string("\x40\0\0\0short", 9), "http://damaged.org");
        db.Close();
    }
    store::TQDB db;
    const std::vector<common::StoredLink> links = common::ReadLinks(db, path);
    std::vector<std::string> seen;
    for (const common::StoredLink& link : links) seen.push_back(link.key + "=" + link.record.name);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"HTTP://a.org=A", "http://b.org=B",
                                        "http://damaged.org=", "joe@example.com=Joe|Bloggs"}));

    // Reading a list nobody has written makes no file: neither the database nor its lock.
    store::TQDB empty;
    EXPECT_TRUE(common::ReadLinks(empty, dir.File("none.db")).empty());
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.db")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.db.lock")));
}

}  // namespace
