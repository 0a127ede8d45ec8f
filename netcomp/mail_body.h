// The body of a mailed document as it goes on the wire.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace netcomp {

// The text without the editor's inline style codes (0x01 to 0x04 and 0x15), which mean nothing
// to a mail reader; both ways of mailing a document send the text this way.
std::string RemoveStyleCodes(std::string_view text);

// The wire lines of body text, without their CR LF: the text split at its line ends (CR LF,
// LF or CR), style codes removed, each line quoted-printable and every line that starts with
// "." given a second one, so that none ends the message early.
std::vector<std::string> BodyWireLines(std::string_view text);

// A line that starts with "." with a second one in front.
std::string DotStuffed(std::string line);

}  // namespace netcomp
