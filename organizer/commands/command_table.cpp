#include "organizer/commands/command_table.h"

#include <QAction>
#include <QToolButton>
#include <stdexcept>

#include "organizer/main_form.h"
#include "platform/application.h"

namespace {

constexpr bool kNotBuilt = false;

using R = EnableRule;
using F = TForm1;

QObject* FindItem(const QObject& root, const char* name) {
    if (auto* action = root.findChild<QAction*>(name)) return action;
    return root.findChild<QToolButton*>(name);
}

}  // namespace

std::vector<CommandRow> CommandTable::MainWindowRows() {
    return {
        // File
        {{"Save1", "SaveBtn"}, &F::SaveBtnClick, nullptr, R::kOwn},
        {{"Print1"}, &F::PrintBtnClick, nullptr, R::kOneRow},
        {{"PrintBtn"}, &F::PrintBtnClick, nullptr, R::kOwn},
        {{"LaunchFloater1"}, &F::LaunchFloater1Click},
        {{"LaunchPontrel"}, &F::LaunchPontrelClick},
        {{"MAPIEMailto1", "MAPIEMailtoPop"}, &F::MAPIEMailtoClick, nullptr, R::kOneRowAndMail},
        {{"EmailDoc1", "EmailDocPop"}, &F::EmailDocPopClick, nullptr, R::kAnyRow},
        {{"SendToTray1"}, &F::SendToTrayClick},
        {{"Exit1", "ExitPop"}, &F::Exit1Click},
        // Edit
        {{"Undo1"}, &F::UndoClick, nullptr, R::kAlways},
        {{"UndoBtn"}, &F::UndoClick, nullptr, R::kOwn},
        {{"Redo1"}, &F::RedoClick, nullptr, R::kAlways},
        {{"RedoBtn"}, &F::RedoClick, nullptr, R::kOwn},
        {{"Cut1", "Copy1", "Delete1"},
         nullptr,
         &F::CutCopyPasteDelete,
         R::kSelectionInActiveEditor},
        {{"Paste1"}, nullptr, &F::CutCopyPasteDelete, R::kClipboardInActiveEditor},
        {{"SelectAll1"}, nullptr, &F::CutCopyPasteDelete, R::kActiveEditor},
        {{"CutPop", "CopyPop", "DeletePop"}, nullptr, &F::CutCopyPasteDelete, R::kSelection},
        {{"PastePop"}, nullptr, &F::CutCopyPasteDelete, R::kClipboardInEditor},
        {{"SelectAllPop"}, nullptr, &F::CutCopyPasteDelete, R::kEditor},
        {{"CutBtn", "CopyBtn", "PasteBtn"}, nullptr, &F::CutCopyPasteDelete, R::kOwn},
        {{"MakeTemplateField1", "MakeTemplateFieldPop"},
         &F::MakeTemplateFieldClick,
         nullptr,
         R::kSelection},
        {{"InsertHotlinktoFile1"}, &F::InsertHotlinktoFilePopClick, nullptr, R::kEditor},
        {{"InsertHotlinktoFilePop"}, &F::InsertHotlinktoFilePopClick, nullptr, R::kAlways},
        {{"InsertDate1", "InsertTime1", "InsertDateTime1", "InsertDatePop", "InsertTimePop",
          "InsertDateTimePop"},
         nullptr,
         &F::InsertDateClick,
         R::kAlways},
        {{"Options1"}, &F::Options1Click, nullptr, R::kAlways},
        // Enabled by the link under a right-click in the editor.
        {{"AddToURL"}, &F::AddToURLClick, nullptr, R::kOwn},
        // Search
        {{"Find1"}, &F::FindClick, nullptr, R::kEditor},
        {{"FindPop"}, &F::FindClick, nullptr, R::kAlways},
        {{"SearchBtn"}, &F::FindClick, nullptr, R::kOwn},
        {{"FindNext1"}, &F::FindNextClick, nullptr, R::kEditor},
        {{"PowerSearch1"}, &F::s1Click},
        {{"Replace1"}, &F::Replace1Click, nullptr, R::kAlways},
        {{"SpellCheck1", "SpellCheckPop"}, &F::SpellCheckClick, nullptr, R::kEditor},
        {{"SpellCheckBtn"}, &F::SpellCheckClick, nullptr, R::kOwn},
        // Categories
        {{"NewBaseCategory1", "NewBaseCategoryPop", "NewBaseCategoryDrop", "NewCategoryBtn"},
         &F::NewBaseCategoryClick},
        {{"NewSubCategory1", "NewSubCategoryPop", "NewSubCategoryDrop"},
         &F::NewSubCategoryClick,
         nullptr,
         R::kCategory},
        {{"DeleteCategory1", "DeleteCategoryPop"}, &F::DeleteCategoryClick, nullptr, R::kCategory},
        {{"RenameCategory1", "RenameCategoryPop"}, &F::RenameCategoryClick},
        {{"RebuildCategories1"}, &F::RebuildCategories1Click},
        {{"NewCategoryDropBtn"}, &F::NewCategoryDropBtnClick},
        // Documents
        {{"NewDocument1", "NewDocumentPop", "NewDocumentCatPop", "NewDocumentBtn"},
         &F::NewDocumentClick,
         nullptr,
         R::kCategory},
        {{"ImportDocument1", "ImportDocumentPop", "ImportDocumentCatPop"},
         &F::ImportDocumentClick,
         nullptr,
         R::kCategory},
        {{"SaveDocumentAs1", "SaveDocumentPop"}, &F::SaveDocumentClick, nullptr, R::kOneRow},
        {{"RenameDocument1", "RenameDocumentPop"}, &F::RenameDocumentClick, nullptr, R::kOneRow},
        {{"DeleteDocument1", "DeleteDocumentPop"}, &F::DeleteDocumentClick, nullptr, R::kOneRow},
        {{"MergeSelected1", "MergeSelectedPop"}, &F::MergeSelectedClick, nullptr, R::kSeveralRows},
        {{"PasteNewDocumentPop"}, &F::PasteNewDocumentPopClick},
        // Reminders
        {{"SetReminder1", "SetReminderPop", "SetReminderBtn"},
         &F::SetReminderClick,
         nullptr,
         R::kOneRow},
        {{"ClearReminder1", "ClearReminderPop"}, &F::ClearReminderClick, nullptr, R::kOneRow},
        // Whois
        {{"ImportWhois1", "ImportWhoisPop"}, &F::ImportWhoisClick},
        // Editor
        {{"ClearBookmarks1"}, &F::ClearBookmarks1Click, nullptr, R::kAlways},
        {{"BoldBtn"}, &F::BoldBtnClick, nullptr, R::kOwn},
        {{"ItalicBtn"}, &F::ItalicBtnClick, nullptr, R::kOwn},
        {{"UnderlineBtn"}, &F::UnderlineBtnClick, nullptr, R::kOwn},
        {{"HighlightBtn"}, &F::HighlightBtnClick, nullptr, R::kOwn},
        {{"AltFontBtn"}, &F::AltFontBtnClick, nullptr, R::kOwn},
        {{"GutterBtn"}, &F::GutterBtnClick, nullptr, R::kOwn},
        // Help and tray
        {{"About1"}, &F::About1Click},
        {{"Contents1"}, &F::Contents1Click},
        {{"RestorePop"}, &F::TrayIconDblClick},
    };
}

std::vector<std::string> CommandTable::Unresolved(const QObject& root) const {
    std::vector<std::string> missing;
    for (const CommandRow& row : rows_) {
        for (const char* name : row.items) {
            if (FindItem(root, name) == nullptr) missing.emplace_back(name);
        }
    }
    return missing;
}

QAction& CommandTable::Action(const QObject& root, const std::string& item) const {
    auto* action = RowOf(item) ? qobject_cast<QAction*>(FindItem(root, item.c_str())) : nullptr;
    if (action == nullptr) throw std::logic_error("no action of the command table: " + item);
    return *action;
}

void CommandTable::Connect(TForm1& form) const {
    const std::vector<std::string> missing = Unresolved(form);
    if (!missing.empty()) throw std::logic_error("No command item named " + missing.front());
    for (const CommandRow& row : rows_) {
        for (const char* name : row.items) {
            QObject* item = FindItem(form, name);
            // A sender's Tag is read when it fires, so the handler sees the Tag it has then.
            auto run = [&form, item, handler = row.handler, tagged = row.taggedHandler] {
                platform::Guard([&] {
                    if (handler != nullptr) {
                        (form.*handler)();
                    } else {
                        (form.*tagged)(item->property(kCommandTagProperty).toInt());
                    }
                });
            };
            if (auto* action = qobject_cast<QAction*>(item)) {
                QObject::connect(action, &QAction::triggered, &form, run);
            } else if (auto* button = qobject_cast<QToolButton*>(item)) {
                QObject::connect(button, &QToolButton::clicked, &form, run);
            }
        }
    }
}

bool CommandTable::Allows(EnableRule rule, const CommandState& s) {
    switch (rule) {
        case R::kOwn:
        case R::kAlways:
            return true;
        case R::kCategory:
            return s.category;
        case R::kOneRow:
            return s.rows == 1;
        case R::kSeveralRows:
            return s.rows > 1;
        case R::kAnyRow:
            return s.rows > 0;
        case R::kOneRowAndMail:
            return s.rows == 1 && s.mail;
        case R::kEditor:
            return s.editorEnabled;
        case R::kSelectionInActiveEditor:
            return s.textSelected && s.editorActive;
        case R::kSelection:
            return s.textSelected;
        case R::kClipboardInActiveEditor:
            return s.clipboardText && s.editorActive;
        case R::kClipboardInEditor:
            return s.clipboardText && s.editorEnabled;
        case R::kActiveEditor:
            return s.editorEnabled && s.editorActive;
    }
    return false;
}

void CommandTable::Apply(const QObject& root, const CommandState& state) {
    last_ = state;
    for (const CommandRow& row : rows_) {
        if (row.rule == R::kOwn && row.built) continue;
        const bool on = row.built && Allows(row.rule, state);
        for (const char* name : row.items) {
            QObject* item = FindItem(root, name);
            if (auto* action = qobject_cast<QAction*>(item)) {
                action->setEnabled(on);
            } else if (auto* button = qobject_cast<QToolButton*>(item)) {
                button->setEnabled(on);
            }
        }
    }
}

const CommandRow* CommandTable::RowOf(const std::string& item) const {
    for (const CommandRow& row : rows_) {
        for (const char* name : row.items) {
            if (item == name) return &row;
        }
    }
    return nullptr;
}

bool CommandTable::IsBuilt(const std::string& item) const {
    const CommandRow* row = RowOf(item);
    return row != nullptr && row->built;
}

bool CommandTable::RuleAllows(const std::string& item) const {
    const CommandRow* row = RowOf(item);
    return row != nullptr && Allows(row->rule, last_);
}
