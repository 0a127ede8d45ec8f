/*
 * Checks how a clicked link's text becomes the target to open, and how a file path becomes a link.
 * The first test runs a table of inputs through CompletedLink; the second builds links with
 * FileLinkOf and feeds them back, so the two functions must stay exact inverses for file paths.
 */
#include "organizer/editor/hot_spot_link.h"

#include <gtest/gtest.h>

namespace {

struct LinkCase {
    // Becomes the suffix of the generated test's name, so it must be unique in the table and hold
    // only letters, digits or underscores.
    const char* name;
    // Selects the completion rule: the same text may get a prefix, lose one or stay as it is
    // depending on this number.
    int context;
    std::string text;
    std::string opened;
};

class HotSpotLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(HotSpotLinkTest, ClickedLinkIsCompleted) {
    EXPECT_EQ(CompletedLink(GetParam().context, GetParam().text), GetParam().opened);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HotSpotLinkTest,
    ::testing::Values(LinkCase{"Www", 1001, "www.example.com", "http://www.example.com"},
                      LinkCase{"WwwHoldingScheme", 1001, "www.x.com/?u=HTTP://y",
                               "www.x.com/?u=HTTP://y"},
                      LinkCase{"Address", 1003, "jo@example.com", "mailto:jo@example.com"},
                      LinkCase{"Ftp", 1007, "FTP.example.com", "ftp://FTP.example.com"},
                      LinkCase{"HttpUnchanged", 1000, "http://a.b/C", "http://a.b/C"},
                      LinkCase{"FileCaseKept", 1015, "FILE:///home/Jo/My%20Files/A.TXT",
                               "/home/Jo/My Files/A.TXT"},
                      LinkCase{"FileEscapes", 1015, "file:///tmp/a%25b%C3%A9", "/tmp/a%b\xC3\xA9"},
                      LinkCase{"OtherUnchanged", 1010, "telnet://host", "telnet://host"}),
    [](const auto& info) { return std::string(info.param.name); });

// A file's link, clicked, opens that very file: the click decodes every escape.
TEST(FileLinkTest, AClickOpensTheFileTheLinkWasMadeFor) {
    struct Case {
        std::string path;
        std::string link;
    };
    // The percent sign must itself be escaped and decoding must be a single pass: %25%2520 gives
    // %%20, where a second pass would turn the rest into a blank. A C3 byte followed by a blank is
    // an incomplete letter and becomes %C3, while C3 A9 stays raw.
    const Case cases[] = {
        {"/tmp/a b.txt", "file:///tmp/a%20b.txt"},
        {"/tmp/100%41.txt", "file:///tmp/100%2541.txt"},  // not /tmp/100A.txt
        {"/tmp/x#:1 y.txt", "file:///tmp/x%23:1%20y.txt"},
        {"/tmp/[f] <a>.txt", "file:///tmp/%5Bf%5D%20%3Ca%3E.txt"},
        {"/tmp/\xC3\xBC\t\x02.txt", "file:///tmp/\xC3\xBC%09%02.txt"},
        {"/tmp/%%20", "file:///tmp/%25%2520"},
        // Bytes of a name that is not UTF-8 are escaped one by one; UTF-8 letters stay.
        {"/tmp/caf\xE9.txt", "file:///tmp/caf%E9.txt"},
        {"/tmp/\x81\x8D\x8F\x90\x9D\xC3 \xC3\xA9\xE2\x82",
         "file:///tmp/%81%8D%8F%90%9D%C3%20\xC3\xA9%E2%82"},
    };
    for (const Case& c : cases) {
        // The link's exact spelling is compared too, since a character left unescaped could still
        // survive the round trip below.
        EXPECT_EQ(FileLinkOf(c.path), c.link) << c.path;
        EXPECT_EQ(CompletedLink(1015, FileLinkOf(c.path)), c.path);
    }
}

}  // namespace
