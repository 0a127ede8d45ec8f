/*
 * Checks how a document name is picked when some keys are already taken. A table of cases drives
 * one parameterized test, whose callback records each key it is asked about and answers from the
 * case's set. A separate test covers paths that leave too little room for a name or its number.
 */
#include "common/free_document_name.h"

#include <gtest/gtest.h>

#include <set>

#include "common/document_key.h"

namespace {

struct FreeNameCase {
    const char* name;
    std::string path;
    std::string wanted;
    std::set<std::string> taken;  // keys in upper case
    std::string made;
};

class FreeDocumentNameTest : public ::testing::TestWithParam<FreeNameCase> {};

std::string Upper(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return s;
}

TEST_P(FreeDocumentNameTest, TheFirstFreeCandidateIsTakenAndItsKeyIsWhole) {
    const FreeNameCase& c = GetParam();
    std::vector<std::string> asked;
    const std::string made =
        common::FreeDocumentName(c.path, c.wanted, [&](const std::string& key) {
            asked.push_back(key);
            // Folding the key lets "Work_Note" match the stored "WORK_NOTE", so names differing
            // only in ASCII case collide.
            return c.taken.count(Upper(key)) > 0;
        });
    EXPECT_EQ(made, c.made);
    EXPECT_LE(c.path.size() + 1 + made.size(), common::kMaxKeyBytes);
    // The search must end on the key it accepts, so the last one asked about belongs to the
    // returned name.
    EXPECT_EQ(asked.back(), c.path + "_" + made);
}

// With the underscore this takes 241 bytes, and the 14 left make a key of 255.
const std::string kLongPath(240, 'p');

INSTANTIATE_TEST_SUITE_P(
    Cases, FreeDocumentNameTest,
    ::testing::Values(
        FreeNameCase{"Free", "Work", "Note", {}, "Note"},
        FreeNameCase{"Numbered", "Work", "Note", {"WORK_NOTE", "WORK_NOTE 1"}, "Note 2"},
        FreeNameCase{"FirstGap", "Work", "Note", {"WORK_NOTE", "WORK_NOTE 2"}, "Note 1"},
        // 14 bytes are left for the name: the number takes its room from the name.
        FreeNameCase{"CutForTheNumber",
                     kLongPath,
                     std::string(20, 'n'),
                     {Upper(kLongPath + "_" + std::string(14, 'n'))},
                     std::string(12, 'n') + " 1"},
        FreeNameCase{"CutAlone", kLongPath, std::string(20, 'n'), {}, std::string(14, 'n')},
        // A two-byte character is never split.
        FreeNameCase{
            "Utf8", kLongPath, std::string(13, 'n') + "\xC3\xA9", {}, std::string(13, 'n')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FreeDocumentNameRoomTest, APathWithoutRoomForANameOrItsNumberIsRefused) {
    auto never = [](const std::string&) { return false; };
    auto always = [](const std::string&) { return true; };
    EXPECT_THROW(common::FreeDocumentName(std::string(254, 'p'), "x", never),
                 common::EDocumentNameNoRoom);
    EXPECT_EQ(common::FreeDocumentName(std::string(252, 'p'), "xy", never), "xy");
    // 252 bytes and the underscore leave two, which " 1" would fill, so no byte of the name could
    // remain.
    EXPECT_THROW(common::FreeDocumentName(std::string(252, 'p'), "xy", always),
                 common::EDocumentNameNoRoom);
}

}  // namespace
