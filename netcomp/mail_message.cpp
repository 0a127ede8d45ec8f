#include "netcomp/mail_message.h"

#include "netcomp/header_text.h"

namespace netcomp {

std::vector<std::string> MailHeaderLines(const std::string& hdrFrom, const std::string& hdrTo,
                                         const std::string& hdrSubject, const std::string& date) {
    std::vector<std::string> lines;
    lines.push_back(HeaderLine("From", hdrFrom));
    if (!hdrTo.empty()) lines.push_back(AddressHeaderLine("To", hdrTo));
    lines.push_back(HeaderLine("Subject", hdrSubject));
    lines.push_back("Mime-Version: 1.0");
    // Stored text is UTF-8, so that is the character set the reader must be told.
    lines.push_back("Content-Type: text/plain; charset=\"utf-8\"");
    lines.push_back("Content-Transfer-Encoding: quoted-printable");
    lines.push_back("Date: " + date);
    return lines;
}

}  // namespace netcomp
