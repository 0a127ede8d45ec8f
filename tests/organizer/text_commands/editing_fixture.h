// The main window over one open document, for the commands that work on the editor's text.
#pragma once

#include <QAction>
#include <QTest>

#include "../organizer_fixture.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/text_commands/editor_text.h"

namespace organizer_testing {

class EditingTest : public OrganizerTest {
  protected:
    // Starts with the document "Notes" of the category Work open in the editor.
    void StartWithText(const QString& text) {
        WriteFile(TreeFile(), "Work\r\n");
        StoreRecords({{"Work_Notes", Record("Notes", text.toStdString())}});
        WriteFile(SettingsFile(), "[Defaults]\r\nLastCategoryName=Work\r\n");
        Start();
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        ASSERT_EQ(StoredText(), text);
        ASSERT_TRUE(Memo().isEnabled());
    }

    MemoEdit& Memo() const { return *Find<MemoEdit>("MemoPad"); }
    QString StoredText() const { return editor_text::StoredText(*Memo().document()); }
    text_engines::Selection Selected() const { return editor_text::StoredSelection(Memo()); }
    void Select(text_engines::Selection selection) {
        editor_text::SetStoredSelection(Memo(), selection);
    }
    // Runs a command as its menu item does.
    void Trigger(const char* item) {
        QAction* action = Find<QAction>(item);
        ASSERT_NE(action, nullptr) << item;
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
};

}  // namespace organizer_testing
