// A main window over the category Work with its first document open and the editor focused,
// for tests that type, press keys and run the editing commands as the user does.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>

#include "../organizer_fixture.h"
#include "organizer/editor/memo_edit.h"

namespace organizer_testing {

class EditorWindowTest : public OrganizerTest {
  protected:
    static constexpr const char* kReadOnly = "Read Only Template Area";

    MemoEdit& Memo() const { return *Find<MemoEdit>("MemoPad"); }
    std::string Status() const { return form_->StatusText().toStdString(); }
    static std::string Clipboard() { return QApplication::clipboard()->text().toStdString(); }
    static void SetClipboard(const char* text) {
        QApplication::clipboard()->setText(QString::fromUtf8(text));
    }

    // Starts over the category Work holding these records (and the first of them open).
    TForm1& StartWith(const std::vector<std::pair<std::string, std::string>>& records) {
        WriteFile(TreeFile(), "Work\r\nTemplates\r\n Sub\r\n");
        StoreRecords(records);
        WriteFile(SettingsFile(), "[Defaults]\r\nLastCategoryName=Work\r\n");
        Start();
        form_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        Memo().setFocus();
        EXPECT_TRUE(Memo().hasFocus());
        return *form_;
    }

    // The open document's text replaced, with the caret at position `at` of its first
    // paragraph, or the characters from..to selected.
    void Put(const char* text, int from, int to = -1) {
        Memo().SetText(text);
        QTextCursor cursor(Memo().document());
        cursor.setPosition(from);
        if (to >= 0) cursor.setPosition(to, QTextCursor::KeepAnchor);
        Memo().setTextCursor(cursor);
    }
    int Caret() const { return Memo().textCursor().position(); }
};

}  // namespace organizer_testing
