#include "organizer/editor/hot_spot_link.h"

#include <gtest/gtest.h>

namespace {

struct LinkCase {
    const char* name;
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

TEST(FileLinkTest, BlanksBecomeEscapes) {
    EXPECT_EQ(FileLinkOf("/tmp/a b.txt"), "file:///tmp/a%20b.txt");
}

}  // namespace
