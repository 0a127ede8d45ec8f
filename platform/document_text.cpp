/*
 * Converts document text between bytes with paragraphs split by CR LF and the form an editor
 * holds, where a single character splits them.
 */
#include "platform/document_text.h"

#include <QTextDocument>

#include "common/text_decoding.h"

namespace platform {

QString EditorTextOf(std::string_view bytes) {
    QString text = common::TextFromBytes(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // CR LF pairs are already gone here; replacing lone CRs first would turn each pair into two
    // line ends.
    text.replace(QChar(u'\r'), QChar(u'\n'));
    return text;
}

std::string StoredTextOf(std::string_view bytes) {
    const std::string text = common::Utf8FromBytes(bytes);
    std::string stored;
    stored.reserve(text.size() + text.size() / 16);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            // Skipping the LF of a pair keeps "a\r\nb" at one line end, while "a\n\rb" gets two.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            stored += "\r\n";
        } else {
            stored += c;
        }
    }
    return stored;
}

std::string DocumentTextOf(const QTextDocument& document) {
    QString raw = document.toRawText();
    raw.replace(QChar(QChar::ParagraphSeparator), QStringLiteral("\r\n"));
    return raw.toStdString();
}

}  // namespace platform
