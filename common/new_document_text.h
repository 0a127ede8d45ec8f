// The text a new document is stored with, whatever way it came in (a file, the clipboard, a
// drop, a merge, a template, a server's answer): the text the editor holds once it is put in
// as new text, so that storing it without the editor gives the same bytes.
#pragma once

#include <string>
#include <string_view>

namespace common {

// UTF-8 (bytes that are not UTF-8 read by the text rule); every line end (CR LF, a lone LF or
// CR) becomes CR LF. U+2029 and the frame marks U+FDD0 and U+FDD1 stay characters, as the
// editor keeps them. Nothing is added after the last paragraph.
std::string NewDocumentText(std::string_view text);

}  // namespace common
