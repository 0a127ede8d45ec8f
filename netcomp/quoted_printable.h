// Quoted-printable: any text line becomes lines of at most 76 characters of printable ASCII,
// so no line is too long for a mail server and the reader gets the text back byte for byte.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace netcomp {

// The encoded lines of one text line (without its line end); all but the last end in the
// soft line break "=". An empty line gives one empty line.
std::vector<std::string> QuotedPrintableLines(std::string_view line);

}  // namespace netcomp
