// The editor's checks read stretches of the text without a text cursor; what they read must be
// what a cursor's selection gives.
#include "organizer/editor/text_between.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

namespace {

QString CursorText(QTextDocument& document, int from, int to) {
    const int last = document.characterCount() - 1;
    QTextCursor cursor(&document);
    cursor.setPosition(qBound(0, from, last));
    cursor.setPosition(qBound(0, to, last), QTextCursor::KeepAnchor);
    return cursor.selectedText();
}

TEST(TextBetweenTest, ReadsWhatACursorSelectionGives) {
    // Paragraphs short and long (read whole or by characters), an empty one and a line
    // separator inside a paragraph.
    const QString longParagraph = QString(300, QLatin1Char('x')) + QStringLiteral("yz");
    QTextDocument document;
    document.setPlainText(QStringLiteral("ab\n\ncd") + QChar(QChar::LineSeparator) +
                          QStringLiteral("e\n") + longParagraph + QStringLiteral("\nlast"));
    const int end = document.characterCount() - 1;
    struct Case {
        const char* name;
        int from;
        int to;
    };
    const Case cases[] = {
        {"Nothing", 1, 1},
        {"InOneParagraph", 0, 2},
        {"ThroughAnEmptyParagraph", 1, 5},
        {"EndingAtAParagraphEnd", 3, 9},
        {"StartingAtAParagraphEnd", 2, 4},
        {"LongStretchInALongParagraph", 9, 9 + 200},
        {"FromTheLongParagraphIntoTheLast", 300, end},
        {"WholeText", 0, end},
        {"BeyondTheEndIsClamped", end - 2, end + 5},
        {"BeforeTheStartIsClamped", -3, 2},
        {"Reversed", 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.from <= c.to) {
            EXPECT_EQ(TextBetween(document, c.from, c.to), CursorText(document, c.from, c.to));
        } else {
            EXPECT_EQ(TextBetween(document, c.from, c.to), QString());
        }
    }
}

}  // namespace
