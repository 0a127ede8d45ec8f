/*
 * Fixes the rules by which a category path and a document name are joined with "_" into one key,
 * and by which that key is cut, compared and taken apart again. The key is the only link between a
 * document and its category, so membership, field counts and template checks all work on its text
 * alone. A change to the separator, the length limit or the case rule therefore affects all of
 * these functions together.
 */
#include "common/document_key.h"

#include <gtest/gtest.h>

#include "common/category_path.h"

namespace common {
namespace {

TEST(DocumentKeyTest, JoinsPathAndName) {
    EXPECT_EQ(MakeDocumentKey("Inbox", "Note"), "Inbox_Note");
    EXPECT_EQ(MakeDocumentKey(JoinCategoryPath({"Work", "Projects"}), "Note"),
              "Work_Projects_Note");
    EXPECT_EQ(MakeDocumentKey(CategoryPathFromItemPath("Work\\Projects"), "Note"),
              "Work_Projects_Note");
    // The closing separator belongs to the prefix; without it "Work" would also match the keys of
    // "Workshop".
    EXPECT_EQ(CategoryKeyPrefix("Work"), "Work_");
}

// Both programs' trees find a category by these fields: a doubled or trailing separator ends
// the path there, and a leading one leaves none.
TEST(CategoryPathTest, FieldsEndAtTheFirstEmptyOneAndASubcategoryJoinsItsParent) {
    using Fields = std::vector<std::string>;
    EXPECT_EQ(CategoryPathFields("Work_Projects_Old"), (Fields{"Work", "Projects", "Old"}));
    EXPECT_EQ(CategoryPathFields("Work__Projects"), (Fields{"Work"}));
    EXPECT_EQ(CategoryPathFields("Work_"), (Fields{"Work"}));
    EXPECT_EQ(CategoryPathFields("_Work"), Fields{});
    EXPECT_EQ(CategoryPathFields(""), Fields{});
    EXPECT_EQ(SubcategoryPath("", "Work"), "Work");
    EXPECT_EQ(SubcategoryPath("Work", "Projects"), "Work_Projects");
    EXPECT_EQ(CategoryPathInKey("Work_Projects_Note"), "Work_Projects");
    EXPECT_EQ(CategoryPathInKey("Loose"), "");
}

TEST(DocumentKeyTest, LongKeyIsCutTo255BytesOnACharacterBoundary) {
    std::string path(251, 'a');
    // path + "_" is 252 bytes; "é" ends at 254 and "€" (3 bytes) would end at 257.
    std::string key = MakeDocumentKey(path, "é€tail");
    EXPECT_EQ(key, path + "_é");
    // With one-byte characters the limit is used in full: 252 + 7 = 259 bytes are cut to 255,
    // which leaves "bcd" of the name.
    EXPECT_EQ(MakeDocumentKey(path, "bcdefgh").size(), kMaxKeyBytes);
    // Every writer and reader cuts the same way.
    EXPECT_EQ(CutKey(path + "_é€tail"), key);
}

// Case is folded beyond ASCII, as "Ä" and "ä" show, but nothing else is evened out. A looser
// comparison that took "²" for "2" or skipped a trailing space would make two documents share one
// key.
TEST(DocumentKeyTest, KeysCompareWithoutCaseOnly) {
    EXPECT_TRUE(SameDocumentKey("Work_Note", "WORK_NOTE"));
    EXPECT_TRUE(SameDocumentKey("Äpfel_x", "äpfel_X"));
    EXPECT_FALSE(SameDocumentKey("x2", "x²"));
    EXPECT_FALSE(SameDocumentKey("Work_Note", "Work_Note "));
}

// The name is what follows the last separator. A key without one is all name and has an empty
// path.
TEST(DocumentKeyTest, SplitsIntoPathAndName) {
    EXPECT_EQ(DocumentNameOfKey("Work_Projects_Note"), "Note");
    EXPECT_EQ(CategoryPathOfKey("Work_Projects_Note"), "Work_Projects");
    EXPECT_EQ(DocumentNameOfKey("Loose"), "Loose");
    EXPECT_EQ(CategoryPathOfKey("Loose"), "");
}

struct FieldCase {
    const char* key;
    int fields;
};

class FieldCountTest : public ::testing::TestWithParam<FieldCase> {};

// A trailing separator opens an empty field, which is not counted, so "Work_Projects_" has 2
// fields. In "A__B" counting stops at the gap and never reaches B.
TEST_P(FieldCountTest, CountsUpToTheFirstEmptyField) {
    EXPECT_EQ(KeyFieldCount(GetParam().key), GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(Keys, FieldCountTest,
                         ::testing::Values(FieldCase{"Work_Projects_Note", 3},
                                           FieldCase{"Work_Projects_", 2}, FieldCase{"Work", 1},
                                           FieldCase{"_Work", 0}, FieldCase{"", 0},
                                           FieldCase{"A__B", 1}));

// After the prefix "Work_" no further separator may follow: "Work_A" leaves "A", while
// "Work_Projects_B" leaves "Projects_B" and so belongs to the subcategory.
TEST(DocumentKeyTest, OnlyDocumentsDirectlyInTheCategoryBelongToIt) {
    EXPECT_TRUE(KeyBelongsDirectlyTo("Work_A", "Work"));
    EXPECT_TRUE(KeyBelongsDirectlyTo("WORK_C", "Work"));
    EXPECT_FALSE(KeyBelongsDirectlyTo("Work_Projects_B", "Work"));
    EXPECT_FALSE(KeyBelongsDirectlyTo("Workshop_A", "Work"));
    EXPECT_TRUE(KeyBelongsDirectlyTo("Work_Projects_B", "Work_Projects"));
}

TEST(CategoryPathTest, PathsShowAndTemplatesAreKnown) {
    EXPECT_EQ(CategoryPathForDisplay("Work_Projects"), "Work\\Projects");
    // Letter case does not matter, but the separator does: "Templates" alone is not a key inside
    // the template category.
    EXPECT_TRUE(IsTemplateKey("templates_Letter"));
    EXPECT_FALSE(IsTemplateKey("Templates"));
}

}  // namespace
}  // namespace common
