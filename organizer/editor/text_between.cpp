#include "organizer/editor/text_between.h"

#include <QTextBlock>
#include <QTextDocument>

QString TextBetween(const QTextDocument& document, int from, int to) {
    // The text's last paragraph end is no character of it.
    const int last = document.characterCount() - 1;
    from = qBound(0, from, last);
    to = qBound(from, to, last);
    QString text;
    if (from == to) return text;
    text.reserve(to - from);
    for (QTextBlock block = document.findBlock(from); block.isValid() && block.position() < to;
         block = block.next()) {
        const int start = block.position();
        const int length = block.length() - 1;
        const int a = qMax(from, start) - start;
        const int b = qMin(to, start + length) - start;
        if (b > a) {
            // Short stretches are read character by character: the paragraph's text is a copy.
            if (b - a <= 64) {
                for (int i = a; i < b; ++i) text.append(document.characterAt(start + i));
            } else {
                text.append(QStringView(block.text()).mid(a, b - a));
            }
        }
        if (start + length < to) text.append(QChar::ParagraphSeparator);
    }
    return text;
}
