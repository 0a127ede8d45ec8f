#include "organizer/editor/paragraph_ends.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QVariant>

namespace paragraph_ends {

void KeepEndOfSplitParagraph(const QTextBlock& made) {
    if (!made.isValid() || made == made.document()->begin()) return;
    // The new paragraph took the format of the one it was split from, which holds the end
    // before that one; the end between them is the one the split paragraph had.
    const QTextBlock after = made.next();
    const QVariant end =
        after.isValid() ? after.blockFormat().property(kLineEndProperty) : QVariant();
    QTextBlockFormat format = made.blockFormat();
    if (format.property(kLineEndProperty) == end) return;
    if (end.isValid()) {
        format.setProperty(kLineEndProperty, end);
    } else {
        format.clearProperty(kLineEndProperty);
    }
    QTextCursor cursor(made);
    cursor.joinPreviousEditBlock();
    cursor.setBlockFormat(format);
    cursor.endEditBlock();
}

}  // namespace paragraph_ends
