// Links found in single paragraphs: where each begins and ends and which prefix found it.
#include "desktop/url_scanner.h"

#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

namespace desktop {
namespace {

// A link as a test row states it: its exact text and the context number that tells which prefix
// found it.
struct Expected {
    std::u16string text;
    int context;
};

struct ScanCase {
    std::u16string paragraph;
    std::vector<Expected> links;
    // Start and length of each stretch the scan must leave alone. Empty by default, so the
    // ordinary rows leave it out.
    std::vector<TextSpan> excluded = {};
};

std::vector<Expected> Found(const std::u16string& paragraph,
                            const std::vector<TextSpan>& excluded) {
    const QString text = QString::fromStdU16String(paragraph);
    std::vector<Expected> found;
    for (const FoundLink& link : ScanLinks(text, excluded)) {
        EXPECT_EQ(link.context, kFirstLinkContext + link.prefixIndex);
        EXPECT_EQ(link.linkClass,
                  URLPrefixTable[static_cast<std::size_t>(link.prefixIndex)].linkClass);
        // Spans count UTF-16 units in the QString, and the paragraph holds the same units, so the
        // span cuts it directly without any conversion.
        found.push_back({paragraph.substr(link.span.start, link.span.length), link.context});
    }
    return found;
}

TEST(ScanLinks, FindsEachLinkWithItsContext) {
    const std::vector<ScanCase> cases = {
        // A comma or full stop at the end belongs to the link; the blank ends it.
        {u"see http://example.com/path, then", {{u"http://example.com/path,", 1000}}},
        {u"go to http://", {}},
        {u"http:// and more", {}},
        {u"xhttp://example.com", {}},
        {u"<http://example.com/a> b", {{u"http://example.com/a", 1000}}},
        {u"write to john.doe@example.com.", {{u"john.doe@example.com.", 1003}}},
        {u"@home is where", {}},
        {u"stay @home", {}},
        {u"ends with me@", {}},
        {u"not me@ there", {}},
        {u"MailTo:joe@example.com now", {{u"MailTo:joe@example.com", 1002}}},
        {u"HtTpS://Secure.example/x", {{u"HtTpS://Secure.example/x", 1014}}},
        {u"www.example.com", {{u"www.example.com", 1001}}},
        {u"get ftp.example.com/pub", {{u"ftp.example.com/pub", 1007}}},
        {u"FILE://C:/My%20Files/A.TXT", {{u"FILE://C:/My%20Files/A.TXT", 1015}}},
        {u"a\twww.tab.org\tb", {{u"www.tab.org", 1001}}},
        {u"www.a.org@b is one link", {{u"www.a.org@b", 1001}}},
        {u"http://a.b and me@c.d>x", {{u"http://a.b", 1000}, {u"me@c.d", 1003}}},
        {u"news:comp.lang nntp://h/g ftp://h/f gopher://h gopher.h telnet://h tn3270://h "
         u"wais://h prospero://h",
         {{u"news:comp.lang", 1004},
          {u"nntp://h/g", 1005},
          {u"ftp://h/f", 1006},
          {u"gopher://h", 1008},
          {u"gopher.h", 1009},
          {u"telnet://h", 1010},
          {u"tn3270://h", 1011},
          {u"wais://h", 1012},
          {u"prospero://h", 1013}}},
        // Positions count characters, not bytes.
        {u"Grüße an jürgen@example.de", {{u"jürgen@example.de", 1003}}},
        {u"", {}},
        // Nothing is looked for inside the editor's other hot spots...
        {u"[http://in.field] http://out.x", {{u"http://out.x", 1000}}, {{0, 17}}},
        // ...a link stops where one begins...
        {u"ab@cd[field] x", {{u"ab@cd", 1003}}, {{5, 7}}},
        {u"ab@[field] x", {}, {{3, 7}}},
        // ...and an address does not reach back into one.
        {u"[f]ab@cd", {{u"ab@cd", 1003}}, {{0, 3}}},
        {u"#:555 www.x.y", {{u"www.x.y", 1001}}, {{0, 6}}},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(QString::fromStdU16String(c.paragraph).toStdString());
        const std::vector<Expected> found = Found(c.paragraph, c.excluded);
        // Equal sizes are needed before the loop, which uses one index for both lists.
        ASSERT_EQ(found.size(), c.links.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            // Both sides are turned into UTF-8 so that a failure prints readable text.
            EXPECT_EQ(QString::fromStdU16String(found[i].text).toStdString(),
                      QString::fromStdU16String(c.links[i].text).toStdString());
            EXPECT_EQ(found[i].context, c.links[i].context);
        }
    }
}

TEST(ScanLinks, PrefixesBelongToTheirClasses) {
    using enum TLinkClass;
    // Each text is a link from its first to its last character, so the span must cover all of it.
    // The second parameter of ScanLinks is left to its default.
    const std::vector<std::pair<std::u16string, TLinkClass>> cases = {
        {u"http://a", WebURL}, {u"https://a", WebURL},  {u"file://a", WebURL},
        {u"x@y", EmailURL},    {u"mailto:x", EmailURL}, {u"news:x", NNTP_URL},
        {u"ftp://a", FileURL}, {u"ftp.a", FileURL},     {u"telnet://a", OtherURL},
    };
    for (const auto& [text, linkClass] : cases) {
        const auto links = ScanLinks(QString::fromStdU16String(text));
        ASSERT_EQ(links.size(), 1u);
        // The text is added to the message because the loop has no trace to name the failing row.
        EXPECT_EQ(links[0].linkClass, linkClass) << QString::fromStdU16String(text).toStdString();
        EXPECT_EQ(links[0].span, (TextSpan{0, static_cast<int>(text.size())}));
    }
}

}  // namespace
}  // namespace desktop
