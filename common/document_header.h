// The header text of a document record: CR LF ended lines with the name, the dates and the
// editor position. Writers give at least lines 0 to 6; readers take missing lines as empty.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/date_time.h"

namespace common {

enum HeaderLine : int {
    kHeaderName = 0,
    kHeaderReminder = 1,     // date-time value text, empty for none
    kHeaderModified = 2,     // date-time value text
    kHeaderCreated = 3,      // date-time value text
    kHeaderImage = 4,        // image index followed by "|"
    kHeaderCaretLine = 5,    // display line of the caret, from 0; may be empty
    kHeaderCaretColumn = 6,  // column of the caret, from 0; may be empty
    kHeaderTopLine = 7,      // first display line shown; absent in 7-line headers
    kHeaderBookmarks = 8,    // "line:n," per bookmark n in rising n; absent in 7-line headers
};

// Bookmark n (0 to 9) sits on the display line held at index n, if set.
using Bookmarks = std::array<std::optional<int>, 10>;

// The values of a header as a writer gives them.
struct DocumentHeader {
    std::string name;
    std::optional<DateTime> reminder;
    DateTime modified = 0;
    DateTime created = 0;
    int imageIndex = 0;
    std::optional<int> caretLine;    // empty line when unset
    std::optional<int> caretColumn;  // empty line when unset
    // When unset, lines 7 and 8 are left out (the short header of documents stored from
    // outside the editor).
    std::optional<int> topLine;
    Bookmarks bookmarks;
};

std::string BuildHeaderText(const DocumentHeader& header);

// Lines separated by CR LF, LF or CR; a line end after the last line adds no empty line.
std::vector<std::string> SplitHeaderLines(std::string_view header);
// The line at index, or the empty text when the header is shorter.
std::string HeaderLineAt(const std::vector<std::string>& lines, int index);
// The line at index of the header itself, where it lies in it, as SplitHeaderLines and
// HeaderLineAt would give it, for a reader of one line of many headers.
std::string_view HeaderLineView(std::string_view header, int index);

// The header with the line at index replaced and every other byte kept, line ends too; a
// header shorter than that gets CR LF ended empty lines up to it (after a last line that had
// no end, that line is ended by CR LF first).
std::string ReplaceHeaderLine(std::string_view header, int index, std::string_view line);

// "3:0,12:5," for bookmark 0 on line 3 and bookmark 5 on line 12; empty when none is set.
std::string FormatBookmarks(const Bookmarks& bookmarks);
struct BookmarkEntry {
    int line;
    int number;
    bool operator==(const BookmarkEntry&) const = default;
};
// The ","-separated "line:n" fields up to the first empty one; nothing when a field does not
// read as two decimal numbers.
std::optional<std::vector<BookmarkEntry>> ParseBookmarks(std::string_view text);

// A decimal integer with an optional "-", nothing else; nothing for other text or overflow.
std::optional<int> ParseHeaderInteger(std::string_view text);

}  // namespace common
