// Header values as the mail standards want them on the wire: text that is not plain ASCII goes
// into encoded words (UTF-8, base64), and long values are folded onto continuation lines.
#pragma once

#include <string>
#include <string_view>

namespace netcomp {

// The header line `name: value` ready to send, without its final CR LF; continuation lines
// are joined with CR LF and a blank. A value of printable ASCII stays as typed (folded at its
// blanks when long); any other value is sent as encoded words, each whole UTF-8 characters.
std::string HeaderLine(std::string_view name, std::string_view value);

// The address list header (To) folded after its commas when long; the addresses stay as typed.
std::string AddressHeaderLine(std::string_view name, std::string_view addresses);

}  // namespace netcomp
