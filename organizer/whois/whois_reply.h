// A whois server's answer as the text of a document. The answer is whatever the server sent,
// so it is treated as untrusted: decoded, and cleaned of what the editor or the record would
// take for something else. Its size is bounded where it is read (TnkWhoIs::kMaxReply).
#pragma once

#include <string>
#include <string_view>

// UTF-8 when the answer is, else read as Windows-1252; control characters other than tab,
// carriage return and line feed removed (among them NUL, ESC, BEL, DEL, the editor's style
// codes and the C1 controls).
std::string WhoisReplyText(std::string_view reply);

// The status text after an answer that was cut at the cap.
std::string WhoisCutText();
