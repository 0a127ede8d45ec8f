// The one table of what is stored from what bytes, for the tests of both programs: a file
// imported in the organizer or dropped on the floater, and a record written elsewhere that is
// opened, edited by one typed "x" at its start and saved.
#pragma once

#include <string>
#include <vector>

struct SourceBytesCase {
    const char* what;
    std::string source;    // the bytes of the file, or of the record's text
    std::string imported;  // stored from the file (import or floater drop)
    std::string edited;    // stored after the edit
};

inline const std::vector<SourceBytesCase>& SourceBytesTable() {
    static const std::vector<SourceBytesCase> cases = {
        {"UTF-8", "caf\xC3\xA9 cr\xC3\xA8me", "caf\xC3\xA9 cr\xC3\xA8me\r\n",
         "xcaf\xC3\xA9 cr\xC3\xA8me"},
        {"Windows-1252", "caf\xE9 cr\xE8me", "caf\xC3\xA9 cr\xC3\xA8me\r\n",
         "xcaf\xC3\xA9 cr\xC3\xA8me"},
        {"mixed", "\xC3\xA9t\xE9 \x80\r\n\xE2\x82",
         "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\r\n\xC3\xA2\xE2\x80\x9A\r\n",
         "x\xC3\xA9t\xC3\xA9 \xE2\x82\xAC\r\n\xC3\xA2\xE2\x80\x9A"},
        {"NBSP",
         "a\xC2\xA0"
         "b\xA0"
         "c",
         "a\xC2\xA0"
         "b\xC2\xA0"
         "c\r\n",
         "xa\xC2\xA0"
         "b\xC2\xA0"
         "c"},
        {"U+2028",
         "a\xE2\x80\xA8"
         "b",
         "a\xE2\x80\xA8"
         "b\r\n",
         "xa\xE2\x80\xA8"
         "b"},
        // The paragraph separator and the noncharacters a text document marks frames with.
        {"U+2029",
         "a\xE2\x80\xA9"
         "b",
         "a\xE2\x80\xA9"
         "b\r\n",
         "xa\xE2\x80\xA9"
         "b"},
        {"U+FDD0",
         "a\xEF\xB7\x90"
         "b",
         "a\xEF\xB7\x90"
         "b\r\n",
         "xa\xEF\xB7\x90"
         "b"},
        {"U+FDD1",
         "a\xEF\xB7\x91"
         "b",
         "a\xEF\xB7\x91"
         "b\r\n",
         "xa\xEF\xB7\x91"
         "b"},
        // Each paragraph keeps its own end around a U+2029.
        {"mixed ends",
         "a\nb\xE2\x80\xA9"
         "c\rd\r\ne\nf",
         "a\r\nb\xE2\x80\xA9"
         "c\r\nd\r\ne\r\nf\r\n",
         "xa\nb\xE2\x80\xA9"
         "c\rd\r\ne\nf"},
    };
    return cases;
}
