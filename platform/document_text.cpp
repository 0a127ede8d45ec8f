#include "platform/document_text.h"

#include <QTextDocument>

#include "common/text_decoding.h"

namespace platform {

QString EditorTextOf(std::string_view bytes) {
    QString text = common::TextFromBytes(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar(u'\r'), QChar(u'\n'));
    return text;
}

std::string DocumentTextOf(const QTextDocument& document) {
    QString raw = document.toRawText();
    raw.replace(QChar(QChar::ParagraphSeparator), QStringLiteral("\r\n"));
    return raw.toStdString();
}

}  // namespace platform
