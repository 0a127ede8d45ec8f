// The header block of a mailed document: plain text in UTF-8, quoted-printable.
#pragma once

#include <string>
#include <vector>

namespace netcomp {

// The header lines as sent, each without its final CR LF (folded lines hold CR LF inside):
// From, To, Subject, Mime-Version, Content-Type, Content-Transfer-Encoding and Date. An empty
// To is left out, as the standards allow no empty address list.
std::vector<std::string> MailHeaderLines(const std::string& hdrFrom, const std::string& hdrTo,
                                         const std::string& hdrSubject, const std::string& date);

}  // namespace netcomp
