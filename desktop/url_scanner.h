// Finds the links in one paragraph of text: web and e-mail addresses, news, FTP and other
// links, each recognised by one of sixteen prefixes. The editor's link highlighter marks what
// this finds; a link's context number (1000 + the index of its prefix) tells the editor's
// owner what kind of link the user clicked.
#pragma once

#include <QStringView>
#include <array>
#include <string_view>
#include <vector>

namespace desktop {

// The link classes; each has its own style in the highlighter.
enum class TLinkClass { WebURL = 0, EmailURL = 1, NNTP_URL = 2, FileURL = 3, OtherURL = 4 };

struct TURLPrefix {
    std::string_view prefix;  // capital letters
    TLinkClass linkClass;
    // Must begin a word: stand at the paragraph's start or right after a delimiter. A prefix
    // that is not delimited ("@") must stand inside a word.
    bool delimited;
};

inline constexpr std::array<TURLPrefix, 16> URLPrefixTable{{
    {"HTTP://", TLinkClass::WebURL, true},
    {"WWW.", TLinkClass::WebURL, true},
    {"MAILTO:", TLinkClass::EmailURL, true},
    {"@", TLinkClass::EmailURL, false},
    {"NEWS:", TLinkClass::NNTP_URL, true},
    {"NNTP://", TLinkClass::NNTP_URL, true},
    {"FTP://", TLinkClass::FileURL, true},
    {"FTP.", TLinkClass::FileURL, true},
    {"GOPHER://", TLinkClass::OtherURL, true},
    {"GOPHER.", TLinkClass::OtherURL, true},
    {"TELNET://", TLinkClass::OtherURL, true},
    {"TN3270://", TLinkClass::OtherURL, true},
    {"WAIS://", TLinkClass::OtherURL, true},
    {"PROSPERO://", TLinkClass::OtherURL, true},
    {"HTTPS://", TLinkClass::WebURL, true},
    {"FILE://", TLinkClass::WebURL, true},
}};

// The context number of a link found by the prefix at `prefixIndex`.
inline constexpr int kFirstLinkContext = 1000;

// A stretch of a paragraph, in UTF-16 code units as a QString counts them.
struct TextSpan {
    int start = 0;
    int length = 0;
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

struct FoundLink {
    TextSpan span;
    int prefixIndex = 0;
    int context = 0;  // kFirstLinkContext + prefixIndex
    TLinkClass linkClass = TLinkClass::WebURL;
    friend bool operator==(const FoundLink&, const FoundLink&) = default;
};

// Only TAB, blank, "<" and ">" end a link or part it from the text before it: a full stop or
// comma at a link's end belongs to the link.
bool IsLinkDelimiter(char16_t c);

// The links of `paragraph`, left to right, none overlapping. `excluded` holds the spans of the
// editor's other hot spots (template fields, phone numbers), sorted and not overlapping: no
// prefix is looked for inside them, and a link neither reaches into one nor begins in one.
// Letters match a prefix in either case.
std::vector<FoundLink> ScanLinks(QStringView paragraph, const std::vector<TextSpan>& excluded = {});

}  // namespace desktop
