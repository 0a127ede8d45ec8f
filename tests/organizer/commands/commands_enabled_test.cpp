// Which commands the main window offers for what is selected: no category, one row, two rows,
// and text selected or not in the editor.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QToolButton>
#include <functional>
#include <set>

#include "../organizer_fixture.h"
#include "organizer/editor/memo_edit.h"

namespace organizer_testing {
namespace {

// Checks which commands the main window enables for a given selection, by running table-driven
// cases against a real form. Each case holds a function that puts the started window into a state,
// and two sets of object names expected to be enabled or disabled there. The fixture stores two
// documents, starts the form, applies that function and then calls CheckEnabled, so the states are
// read only after the selection is complete. One parameterised test compares the named objects
// with the sets, the other compares menu items and tool buttons with their commands. A separate
// test without a parameter covers the empty clipboard.
struct Selection {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    std::function<void(TForm1&, QTreeWidget& tree, QTreeView& list, MemoEdit& memo)> make;
    std::set<std::string> enabled;
    // A name left out of both sets is not checked for that case.
    std::set<std::string> disabled;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const Selection& selection, std::ostream* out) {
    *out << selection.name;
}

// Clears first, so exactly the given rows end up selected, whatever start-up had selected. Each
// select call adds to the previous one, and the Rows flag widens column 0 to the whole row.
void SelectRows(QTreeView& list, std::initializer_list<int> rows) {
    list.clearSelection();
    for (int row : rows) {
        list.selectionModel()->select(list.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
}

const Selection kSelections[] = {
    {"NoCategory",
     [](TForm1&, QTreeWidget& tree, QTreeView&, MemoEdit&) { tree.setCurrentItem(nullptr); },
     {"NewBaseCategory1"},
     {"NewDocument1", "NewDocumentCatPop", "NewDocumentBtn", "ImportDocument1", "ImportDocumentPop",
      "ImportDocumentCatPop", "DeleteCategory1", "DeleteCategoryPop", "NewSubCategory1",
      "NewSubCategoryPop", "NewSubCategoryDrop"}},
    {"OneRow",
     [](TForm1&, QTreeWidget&, QTreeView& list, MemoEdit&) { SelectRows(list, {0}); },
     {"NewDocument1",      "NewDocumentBtn",
      "DeleteCategory1",   "DeleteDocument1",
      "DeleteDocumentPop", "RenameDocument1",
      "RenameDocumentPop", "SaveDocumentAs1",
      "SaveDocumentPop",   "Print1",
      "SetReminder1",      "SetReminderPop",
      "SetReminderBtn",    "ClearReminder1",
      "ClearReminderPop",  "EmailDoc1",
      "MemoPad",           "SpellCheck1",
      "SpellCheckPop",     "Find1",
      "FindNext1",         "InsertHotlinktoFile1",
      "SelectAllPop",      "PastePop"},
     // The MAPI items also need the desktop's mail program (see the mail tests).
     {"MergeSelected1", "MergeSelectedPop"}},
    {"TwoRows",
     [](TForm1&, QTreeWidget&, QTreeView& list, MemoEdit&) {
         SelectRows(list, {0, 1});
     },
     {"MergeSelected1", "MergeSelectedPop", "EmailDoc1"},
     {"DeleteDocument1", "RenameDocument1", "SaveDocumentAs1", "Print1", "SetReminder1",
      "SetReminderBtn", "ClearReminderPop", "MemoPad", "MAPIEMailto1", "MAPIEMailtoPop"}},
    {"NoTextSelectedInTheFocusedEditor",
     [](TForm1&, QTreeWidget&, QTreeView& list, MemoEdit& memo) {
         SelectRows(list, {0});
         memo.setFocus();
         // Moving without keeping the anchor drops any selection, which is what turns Cut, Copy
         // and Delete off here while Paste stays on.
         memo.moveCursor(QTextCursor::End);
     },
     {"Paste1", "SelectAll1", "PastePop", "SelectAllPop"},
     {"Cut1", "Copy1", "Delete1", "CutPop", "CopyPop", "DeletePop", "MakeTemplateField1",
      "MakeTemplateFieldPop"}},
    {"TextSelectedInTheFocusedEditor",
     [](TForm1&, QTreeWidget&, QTreeView& list, MemoEdit& memo) {
         SelectRows(list, {0});
         memo.setFocus();
         memo.selectAll();
     },
     {"Cut1", "Copy1", "Delete1", "CutPop", "CopyPop", "DeletePop", "MakeTemplateField1",
      "MakeTemplateFieldPop", "Paste1", "SelectAll1"},
     {}},
    {"TextSelectedWhileTheListHasTheFocus",
     [](TForm1&, QTreeWidget&, QTreeView& list, MemoEdit& memo) {
         SelectRows(list, {0});
         memo.selectAll();
         // Comes last, since focus is the only difference from the case above.
         list.setFocus();
     },
     // The editor's own menu still acts on its selection; the Edit menu acts on the focus.
     {"CutPop", "CopyPop", "DeletePop", "PastePop", "SelectAllPop", "MakeTemplateField1"},
     {"Cut1", "Copy1", "Delete1", "Paste1", "SelectAll1"}},
};

class CommandsEnabledTest : public OrganizerTest, public ::testing::WithParamInterface<Selection> {
  protected:
    // Looks for an action first and then for a widget, because the sets mix both: MemoPad is the
    // editor itself. An unknown name fails the test even in a disabled set, where the returned
    // false alone would pass.
    bool Enabled(const std::string& name) {
        if (auto* action = form_->findChild<QAction*>(QString::fromStdString(name)))
            return action->isEnabled();
        auto* widget = form_->findChild<QWidget*>(QString::fromStdString(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget != nullptr && widget->isEnabled();
    }
    // Two documents listed, text on the clipboard, the selection of the case made and the
    // commands checked.
    void StartInTheSelection() {
        StoreRecords({{"Work_Alpha", Record("Alpha", "first text")},
                      {"Work_Beta", Record("Beta", "second text")}});
        Start();
        // A widget has keyboard focus only in the active window, and several cases depend on
        // focus.
        form_->activateWindow();
        QGuiApplication::clipboard()->setText("on the clipboard");
        // A fatal assertion leaves only this function, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(RowCount(), 2);
        GetParam().make(*form_, Tree(), List(), *Find<MemoEdit>("MemoPad"));
        form_->CheckEnabled();
    }
};

TEST_P(CommandsEnabledTest, FollowsTheSelection) {
    ASSERT_NO_FATAL_FAILURE(StartInTheSelection());

    for (const std::string& name : GetParam().enabled) EXPECT_TRUE(Enabled(name)) << name;
    for (const std::string& name : GetParam().disabled) EXPECT_FALSE(Enabled(name)) << name;
}

// Every pop-up item shown under its own caption and every tool button is enabled exactly when
// its command is, whatever is selected: a place that lost its command would disagree.
TEST_P(CommandsEnabledTest, EveryPlaceAgreesWithItsCommand) {
    ASSERT_NO_FATAL_FAILURE(StartInTheSelection());

    // The editor's tool bar and Save are enabled by the editor itself.
    std::set<std::string> own;
    for (const CommandRow& row : form_->Commands().Rows()) {
        if (row.rule == EnableRule::kOwn) own.insert(row.name);
    }
    int places = 0;
    auto agrees = [&](const QObject& place, bool enabled) {
        // An object without the property yields an empty string and is skipped, as separators can
        // be.
        const std::string command = place.property(kCommandProperty).toString().toStdString();
        if (command.empty() || own.contains(command)) return;
        ++places;
        const QAction& action = form_->Commands().Action(command);
        EXPECT_EQ(enabled, action.isEnabled())
            << place.objectName().toStdString() << " of " << command;
    };
    for (const QMenu* menu : form_->findChildren<QMenu*>()) {
        for (const QAction* item : menu->actions()) agrees(*item, item->isEnabled());
    }
    for (const QToolButton* button : form_->findChildren<QToolButton*>()) {
        agrees(*button, button->isEnabled());
    }
    // Keeps the test from passing without having compared anything.
    EXPECT_GE(places, 20) << "the faces and buttons were not found";
}

INSTANTIATE_TEST_SUITE_P(Selections, CommandsEnabledTest, ::testing::ValuesIn(kSelections),
                         [](const auto& info) { return std::string(info.param.name); });

// Has no parameter, so it must not call StartInTheSelection, which uses GetParam.
TEST_F(CommandsEnabledTest, PasteNeedsTextOnTheClipboard) {
    StoreRecords({{"Work_Alpha", Record("Alpha", "text")}});
    Start();
    auto& memo = *Find<MemoEdit>("MemoPad");
    // With the editor focused, the empty clipboard is left as the reason for Paste1 being off.
    memo.setFocus();
    QGuiApplication::clipboard()->clear();
    form_->CheckEnabled();
    EXPECT_FALSE(Enabled("Paste1"));
    EXPECT_FALSE(Enabled("PastePop"));
}

}  // namespace
}  // namespace organizer_testing
