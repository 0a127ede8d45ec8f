// Feeds arbitrary bytes to the text rule and the name rule, as files, drops, keys and tree
// lines from other programs may hold them: the text is always well-formed UTF-8, the same
// whichever way it is read, holds a U+FFFD only where the bytes did, and keeps one character
// for each well-formed sequence or stray byte; a name made of it holds no separator or control
// character and as many characters as the text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/name_rule.h"
#include "common/text_decoding.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string utf8 = common::Utf8FromBytes(bytes);
    if (!common::IsWellFormedUtf8(utf8)) Fail("the text is not well-formed UTF-8");
    if (common::Utf8FromBytes(utf8) != utf8) Fail("UTF-8 read again changed");
    if (common::TextFromBytes(bytes).toStdString() != utf8) Fail("the two readings differ");
    if (common::IsWellFormedUtf8(bytes) && utf8 != bytes) Fail("UTF-8 was not kept");
    if (common::CharacterCount(utf8) != common::CharacterCount(bytes)) Fail("characters lost");
    const std::string_view replacement = "\xEF\xBF\xBD";
    if (utf8.find(replacement) != std::string::npos &&
        bytes.find(replacement) == std::string_view::npos) {
        Fail("a U+FFFD the bytes did not hold");
    }
    for (const common::NameKind kind : {common::NameKind::kDocument, common::NameKind::kCategory}) {
        const QString name = common::TextFromBytes(common::CleanName(bytes, kind));
        for (const QChar c : name) {
            if (!c.isSurrogate() && !common::NameMayHold(c.unicode(), kind)) {
                Fail("the name holds a character it may not hold");
            }
        }
        if (common::CharacterCount(name.toStdString()) != common::CharacterCount(bytes)) {
            Fail("the name has another length");
        }
    }
    return 0;
}
