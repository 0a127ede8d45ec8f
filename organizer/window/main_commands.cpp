// The main window's commands, each bound to the area that carries it out, and where the menus,
// pop-ups and tool buttons place them. A new command is one row here and one place below.
#include <QAction>
#include <QFileInfo>
#include <QMenu>

#include "organizer/categories/categories_controller.h"
#include "organizer/commands/launch.h"
#include "organizer/commands/tray_controller.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/editor_pane/editor_controller.h"
#include "organizer/importer/importer_controller.h"
#include "organizer/links/links_controller.h"
#include "organizer/mail/mail_controller.h"
#include "organizer/options/options_controller.h"
#include "organizer/reminders/reminders_controller.h"
#include "organizer/search/search_controller.h"
#include "organizer/templates/templates_controller.h"
#include "organizer/text_commands/clipboard_controller.h"
#include "organizer/text_commands/editing_area.h"
#include "organizer/whois/whois_controller.h"
#include "organizer/window/main_form.h"
#include "platform/application.h"
#include "text_engines/date_time_insert.h"
#include "text_engines/style_codes.h"
#include "ui_main_form.h"

namespace {

using R = EnableRule;

constexpr char kFloater[] = "floater";
constexpr char kPontrel[] = "pontrel";

}  // namespace

std::vector<CommandRow> TForm1::CommandRows() {
    auto clip = [this](ClipboardController::Command command) {
        return [this, command] { (clipboard_.get()->*command)(); };
    };
    auto stamp = [this](text_engines::DateTimeInsert kind) {
        return [this, kind] { clipboard_->InsertDateClick(kind); };
    };
    auto style = [this](char16_t code) { return [this, code] { editor_->StyleBtnClick(code); }; };
    auto print = [this] { editing_->print->PrintBtnClick(); };
    auto find = [this] { editing_->findReplace->FindClick(); };
    auto spell = [this] { editing_->spelling->Check(*ui->MemoPad); };
    using CC = ClipboardController;
    using DT = text_engines::DateTimeInsert;
    return {
        // File
        {"Save1", "SaveBtnClick", "&Save", "Ctrl+S", R::kOwn,
         [this] { documentsArea_->SaveBtnClick(); }},
        {"Print1", "PrintBtnClick", "&Print", "", R::kOneRow, print},
        {"PrintBtn", "PrintBtnClick", "Print", "", R::kOwn, print},
        {"LaunchFloater1", "LaunchFloater1Click", "Launch &Floater!", "", R::kAlways,
         [this] { LaunchProgram(ProgramDir, kFloater); }},
        {"LaunchPontrel", "LaunchPontrelClick", "&Launch Pontrel", "", R::kAlways,
         [this] {
             if (QFileInfo::exists(QString::fromStdString(ProgramDir + kPontrel))) {
                 LaunchProgram(ProgramDir, kPontrel);
             }
         }},
        {"MAPIEMailto1", "MAPIEMailtoClick", "MAPI &E-Mail to...", "", R::kOneRowAndMail,
         [this] { mail_->MAPIEMailtoClick(); }},
        {"EmailDoc1", "EmailDocPopClick", "Internal E-Mail to...", "Ctrl+E", R::kAnyRow,
         [this] { mail_->EmailDocPopClick(); }},
        {"SendToTray1", "SendToTrayClick", "Minimize To &Tray", "", R::kAlways,
         [this] { tray_->SendToTray(); }},
        {"Exit1", "Exit1Click", "E&xit", "", R::kAlways, [this] { Exit1Click(); }},
        // Edit
        {"Undo1", "UndoClick", "&Undo", "Ctrl+Z", R::kAlways, [this] { clipboard_->UndoClick(); }},
        {"UndoBtn", "UndoClick", "Undo", "", R::kOwn, [this] { clipboard_->UndoClick(); }},
        {"Redo1", "RedoClick", "&Redo", "", R::kAlways, [this] { clipboard_->RedoClick(); }},
        {"RedoBtn", "RedoClick", "Redo", "", R::kOwn, [this] { clipboard_->RedoClick(); }},
        // The Edit menu's clipboard commands act in the focused text control; the editor's
        // pop-up acts in the editor; the tool bar's buttons are enabled by the editor.
        {"Cut1", "CutCopyPasteDelete", "Cu&t", "Ctrl+X", R::kSelectionInActiveEditor,
         clip(&CC::Cut)},
        {"Copy1", "CutCopyPasteDelete", "&Copy", "Ctrl+C", R::kSelectionInActiveEditor,
         clip(&CC::Copy)},
        {"Paste1", "CutCopyPasteDelete", "&Paste", "Ctrl+V", R::kClipboardInActiveEditor,
         clip(&CC::Paste)},
        {"Delete1", "CutCopyPasteDelete", "&Delete", "Ctrl+Del", R::kSelectionInActiveEditor,
         clip(&CC::Delete)},
        {"SelectAll1", "CutCopyPasteDelete", "Se&lect All", "Ctrl+A", R::kActiveEditor,
         clip(&CC::SelectAll)},
        {"CutPop", "CutCopyPasteDelete", "Cut", "", R::kSelection, clip(&CC::Cut)},
        {"CopyPop", "CutCopyPasteDelete", "Copy", "", R::kSelection, clip(&CC::Copy)},
        {"PastePop", "CutCopyPasteDelete", "Paste", "", R::kClipboardInEditor, clip(&CC::Paste)},
        {"DeletePop", "CutCopyPasteDelete", "Delete", "", R::kSelection, clip(&CC::Delete)},
        {"SelectAllPop", "CutCopyPasteDelete", "Select All", "", R::kEditor, clip(&CC::SelectAll)},
        {"CutBtn", "CutCopyPasteDelete", "Cut", "", R::kOwn, clip(&CC::Cut)},
        {"CopyBtn", "CutCopyPasteDelete", "Copy", "", R::kOwn, clip(&CC::Copy)},
        {"PasteBtn", "CutCopyPasteDelete", "Paste", "", R::kOwn, clip(&CC::Paste)},
        {"MakeTemplateField1", "MakeTemplateFieldClick", "Make Template &Field", "Ctrl+T",
         R::kSelection, [this] { templates_->MakeTemplateFieldClick(); }},
        {"InsertHotlinktoFile1", "InsertHotlinktoFilePopClick", "Insert &Hot Link to file...", "",
         R::kEditor, [this] { editor_->InsertHotlinktoFilePopClick(); }},
        {"InsertHotlinktoFilePop", "InsertHotlinktoFilePopClick", "Insert Hot Link to File...", "",
         R::kAlways, [this] { editor_->InsertHotlinktoFilePopClick(); }},
        {"InsertDate1", "InsertDateClick", "&Insert Date", "Ctrl+Shift+D", R::kAlways,
         stamp(DT::kDate)},
        {"InsertTime1", "InsertDateClick", "Insert &Time", "Ctrl+Shift+T", R::kAlways,
         stamp(DT::kTime)},
        {"InsertDateTime1", "InsertDateClick", "Insert D&ate/Time", "", R::kAlways,
         stamp(DT::kDateAndTime)},
        {"Options1", "Options1Click", "&Options...", "", R::kAlways,
         [this] { options_->Options1Click(); }},
        // Enabled by the link under a right-click in the editor.
        {"AddToURL", "AddToURLClick", "Add To URL List", "", R::kOwn,
         [this] { links_->AddToURLClick(); }},
        // Search
        {"Find1", "FindClick", "&Find...", "Ctrl+F", R::kEditor, find},
        {"FindPop", "FindClick", "Find...", "", R::kAlways, find},
        {"SearchBtn", "FindClick", "Search", "", R::kOwn, find},
        {"FindNext1", "FindNextClick", "Find &Next...", "F3", R::kEditor,
         [this] { editing_->findReplace->FindNextClick(); }},
        {"PowerSearch1", "s1Click", "&Power Search", "Ctrl+Shift+F", R::kAlways,
         [this] { search_->s1Click(); }},
        {"Replace1", "Replace1Click", "&Replace...", "Ctrl+R", R::kAlways,
         [this] { editing_->findReplace->Replace1Click(); }},
        {"SpellCheck1", "SpellCheckClick", "&Spell Check...", "F7", R::kEditor, spell},
        {"SpellCheckBtn", "SpellCheckClick", "Spell", "", R::kOwn, spell},
        // Categories
        {"NewBaseCategory1", "NewBaseCategoryClick", "New &Base Category...", "Ctrl+N", R::kAlways,
         [this] { categoriesArea_->NewBaseCategoryClick(); }},
        {"NewSubCategory1", "NewSubCategoryClick", "&New SubCategory...", "", R::kCategory,
         [this] { categoriesArea_->NewSubCategoryClick(); }},
        {"DeleteCategory1", "DeleteCategoryClick", "&Delete Category...", "", R::kCategory,
         [this] { categoriesArea_->DeleteCategoryClick(); }},
        {"RenameCategory1", "RenameCategoryClick", "&Rename Category", "", R::kAlways,
         [this] { categoriesArea_->RenameCategoryClick(); }},
        {"RebuildCategories1", "RebuildCategories1Click", "Rebuild &Categories...", "", R::kAlways,
         [this] { categoriesArea_->RebuildCategories1Click(); }},
        {"NewCategoryDropBtn", "NewCategoryDropBtnClick", "»", "", R::kAlways,
         [this] { categoriesArea_->NewCategoryDropBtnClick(); }},
        // Documents
        {"NewDocument1", "NewDocumentClick", "&New Document...", "Ctrl+D", R::kCategory,
         [this] { documentsArea_->NewDocumentClick(); }},
        {"ImportDocument1", "ImportDocumentClick", "&Import Document...", "Ctrl+G", R::kCategory,
         [this] { importer_->ImportDocumentClick(); }},
        {"SaveDocumentAs1", "SaveDocumentClick", "&Save Document As...", "", R::kOneRow,
         [this] { documentsArea_->SaveDocumentClick(); }},
        {"RenameDocument1", "RenameDocumentClick", "&Rename Document...", "", R::kOneRow,
         [this] { documentsArea_->RenameDocumentClick(); }},
        {"DeleteDocument1", "DeleteDocumentClick", "&Delete Document...", "", R::kOneRow,
         [this] { documentsArea_->DeleteDocumentClick(); }},
        {"MergeSelected1", "MergeSelectedClick", "&Merge Selected...", "", R::kSeveralRows,
         [this] { importer_->MergeSelectedClick(); }},
        {"PasteNewDocumentPop", "PasteNewDocumentPopClick", "Paste New Document...", "", R::kAlways,
         [this] { importer_->PasteNewDocumentPopClick(); }},
        // Reminders
        {"SetReminder1", "SetReminderClick", "Se&t Reminder...", "Ctrl+Shift+R", R::kOneRow,
         [this] {
             CheckEnabled();
             reminders_->SetReminder();
         }},
        {"ClearReminder1", "ClearReminderClick", "&Clear Reminder", "", R::kOneRow,
         [this] { reminders_->ClearReminder(); }},
        {"ReminderAlarm1", "ReminderAlarm1Click", "&Reminder Alarm", "", R::kAlways,
         [this] { ReminderAlarm1Click(); }, true},
        // Whois
        {"ImportWhois1", "ImportWhoisClick", "Import &Whois...", "Ctrl+W", R::kAlways,
         [this] { whois_->ImportWhoisClick(); }},
        // Editor
        {"ClearBookmarks1", "ClearBookmarks1Click", "Clear Bookmarks", "", R::kAlways,
         [this] { editor_->ClearBookmarks1Click(); }},
        {"BoldBtn", "BoldBtnClick", "B", "", R::kOwn, style(text_engines::kBoldCode)},
        {"ItalicBtn", "ItalicBtnClick", "I", "", R::kOwn, style(text_engines::kItalicCode)},
        {"UnderlineBtn", "UnderlineBtnClick", "U", "", R::kOwn,
         style(text_engines::kUnderlineCode)},
        {"HighlightBtn", "HighlightBtnClick", "H", "", R::kOwn,
         style(text_engines::kHighlightCode)},
        {"AltFontBtn", "AltFontBtnClick", "F", "", R::kOwn, style(text_engines::kAltFontCode)},
        {"GutterBtn", "GutterBtnClick", "#", "", R::kOwn, [this] { editor_->GutterBtnClick(); }},
        // Help and tray
        {"About1", "About1Click", "&About...", "", R::kAlways, [this] { About1Click(); }},
        {"ShowHints1", "ShowHints1Click", "Show &Hints", "", R::kAlways,
         [this] { ShowHints1Click(); }, true},
        {"AlwaysOnTop1", "AlwaysOnTop1Click", "Always On &Top", "", R::kAlways,
         [this] { AlwaysOnTop1Click(); }, true},
        {"Contents1", "Contents1Click", "&Contents", "", R::kAlways,
         [this] { OpenHelp(ProgramDir); }},
        {"RestorePop", "TrayIconDblClick", "Restore", "", R::kAlways,
         [this] { tray_->IconDblClick(); }},
    };
}

std::vector<MenuLayout> TForm1::MenuLayouts() {
    auto checkEnabled = [this] { CheckEnabled(); };
    return {
        // The main menu; its menus themselves are in the window's form.
        {"File1",
         {Item("Save1"), Item("Print1"), Item("LaunchFloater1"), Item("LaunchPontrel"),
          Submenu("SendTo1"), Item("SendToTray1"), Item("Exit1")},
         // The sibling program is offered only where it is installed.
         [this] {
             commands_->Action("LaunchPontrel")
                 .setVisible(QFileInfo::exists(QString::fromStdString(ProgramDir + kPontrel)));
         }},
        {"SendTo1", {Item("MAPIEMailto1"), Item("EmailDoc1")}, checkEnabled},
        {"Edit1",
         {Item("Undo1"), Item("Redo1"), Separator(), Item("Cut1"), Item("Copy1"), Item("Paste1"),
          Item("Delete1"), Item("SelectAll1"), Separator(), Item("MakeTemplateField1"), Separator(),
          Item("InsertHotlinktoFile1"), Item("InsertDate1"), Item("InsertTime1"),
          Item("InsertDateTime1"), Separator(), Item("Options1")},
         checkEnabled},
        {"Search1",
         {Item("Find1"), Item("FindNext1"), Item("PowerSearch1"), Item("Replace1"),
          Item("SpellCheck1")}},
        {"Documents1",
         {Submenu("Categories1"), Submenu("Documents2"), Item("ReminderAlarm1")},
         checkEnabled},
        {"Categories1",
         {Item("NewBaseCategory1"), Item("NewSubCategory1"), Item("DeleteCategory1"),
          Item("RenameCategory1"), Item("RebuildCategories1")}},
        {"Documents2",
         {Item("NewDocument1"), Item("ImportDocument1"), Item("SaveDocumentAs1"),
          Item("RenameDocument1"), Item("DeleteDocument1"), Item("MergeSelected1"), Separator(),
          Item("SetReminder1"), Item("ClearReminder1"), Separator(), Item("ImportWhois1")}},
        {"Help1", {Item("About1"), Item("ShowHints1"), Item("AlwaysOnTop1"), Item("Contents1")}},
        // The pop-ups, which show most commands under captions of their own.
        {"DocumentPopup",
         {Item("NewDocument1"), Face("SaveDocumentAs1", "SaveDocumentPop", "Save Document As..."),
          Face("ImportDocument1", "ImportDocumentPop", "Import Document..."),
          Face("RenameDocument1", "RenameDocumentPop", "Rename Document..."),
          Face("DeleteDocument1", "DeleteDocumentPop", "Delete Document..."),
          Face("MergeSelected1", "MergeSelectedPop", "Merge Selected..."), Separator(),
          Submenu("SendToPop", "Send to"),
          Face("SetReminder1", "SetReminderPop", "Set Reminder..."),
          Face("ClearReminder1", "ClearReminderPop", "Clear Reminder"), Separator(),
          Face("ImportWhois1", "ImportWhoisPop", "Import Whois...")},
         checkEnabled},
        {"SendToPop",
         {Face("MAPIEMailto1", "MAPIEMailtoPop", "MAPI &E-mail to..."), Item("EmailDoc1")}},
        {"CategoryPopup",
         {Face("NewBaseCategory1", "NewBaseCategoryPop", "New Base Category..."),
          Face("NewSubCategory1", "NewSubCategoryPop", "New SubCategory..."), Separator(),
          Face("NewDocument1", "NewDocumentCatPop", "New Document..."),
          Face("ImportDocument1", "ImportDocumentCatPop", "Import Document..."),
          // Filled with the templates.
          Submenu("UseNewTemplatePop", "Insert Template"), Separator(),
          Face("DeleteCategory1", "DeleteCategoryPop", "Delete Category..."),
          Face("RenameCategory1", "RenameCategoryPop", "Rename Category...")},
         [this] { categoriesArea_->CategoryPopupPopup(); }},
        {"MemoPopup",
         {Item("AddToURL"), Item("CutPop"), Item("CopyPop"), Item("PastePop"), Item("DeletePop"),
          Item("SelectAllPop"), Separator(),
          Face("MakeTemplateField1", "MakeTemplateFieldPop", "Make Template Field"), Separator(),
          Face("SpellCheck1", "SpellCheckPop", "Spell Check"), Item("FindPop"), Separator(),
          Item("InsertHotlinktoFilePop"), Face("InsertDate1", "InsertDatePop", "Insert Date"),
          Face("InsertTime1", "InsertTimePop", "Insert Time"),
          Face("InsertDateTime1", "InsertDateTimePop", "Insert Date/Time")},
         checkEnabled},
        {"NewCatPopup",
         {Face("NewBaseCategory1", "NewBaseCategoryDrop", "New Base Category..."),
          Face("NewSubCategory1", "NewSubCategoryDrop", "New SubCategory...")}},
        {"GutterPop", {Item("ClearBookmarks1")}},
        // After the tray's "URL List".
        {"TrayPopup",
         {Item("RestorePop"), Item("PasteNewDocumentPop"), Face("Exit1", "ExitPop", "Exit")}},
    };
}

std::vector<ButtonPlace> TForm1::ButtonPlaces() {
    return {
        {ui->NewCategoryBtn, "NewBaseCategory1"},
        {ui->NewCategoryDropBtn, "NewCategoryDropBtn"},
        {ui->NewDocumentBtn, "NewDocument1"},
        {ui->SetReminderBtn, "SetReminder1"},
        {ui->SaveBtn, "Save1"},
        {ui->PrintBtn, "PrintBtn"},
        {ui->SearchBtn, "SearchBtn"},
        {ui->CutBtn, "CutBtn"},
        {ui->CopyBtn, "CopyBtn"},
        {ui->PasteBtn, "PasteBtn"},
        {ui->UndoBtn, "UndoBtn"},
        {ui->RedoBtn, "RedoBtn"},
        {ui->SpellCheckBtn, "SpellCheckBtn"},
        {ui->BoldBtn, "BoldBtn"},
        {ui->ItalicBtn, "ItalicBtn"},
        {ui->UnderlineBtn, "UnderlineBtn"},
        {ui->HighlightBtn, "HighlightBtn"},
        {ui->AltFontBtn, "AltFontBtn"},
        {ui->GutterBtn, "GutterBtn"},
    };
}

void TForm1::CreateCommands() {
    commands_ = std::make_unique<CommandTable>(
        CommandRows(), *this, [](const std::function<void()>& run) { platform::Guard(run); });
    commands_->Place(MenuLayouts(),
                     {{"File1", ui->File1},
                      {"SendTo1", ui->SendTo1},
                      {"Edit1", ui->Edit1},
                      {"Search1", ui->Search1},
                      {"Documents1", ui->Documents1},
                      {"Categories1", ui->Categories1},
                      {"Documents2", ui->Documents2},
                      {"Help1", ui->Help1},
                      {"TrayPopup", &tray_->Popup()}},
                     ButtonPlaces());
}
