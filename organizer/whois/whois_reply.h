// A whois server's answer as the text of a document. The answer is whatever the server sent,
// so it is treated as untrusted: decoded, cleaned of what the editor or the record would take
// for something else, and kept to a size a document can hold.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The longest document text a whois answer gives; an answer beyond it is cut.
inline constexpr std::size_t kMaxWhoisTextBytes = 1u << 20;

// UTF-8 when the answer is, else read as Windows-1252; NULs and the editor's style codes
// removed; cut to kMaxWhoisTextBytes on a character boundary.
std::string WhoisReplyText(std::string_view reply);
