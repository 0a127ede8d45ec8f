#include "organizer/whois/whois_reply.h"

#include <algorithm>

#include "common/text_decoding.h"
#include "netcomp/mail_body.h"
#include "store/utf8.h"

std::string WhoisReplyText(std::string_view reply) {
    std::string text = common::Utf8FromBytes(reply);
    // A NUL would end the text early wherever it is handed on as a C string.
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return store::CutUtf8(netcomp::RemoveStyleCodes(text), kMaxWhoisTextBytes);
}
