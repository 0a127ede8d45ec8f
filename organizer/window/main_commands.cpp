// The main window's commands: its own rows joined with those each area builds (in the area's
// *_commands files), and where the menus, pop-ups and tool buttons place them. A new command
// is one row in its area and one place below.
#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <iterator>

#include "organizer/categories/categories_commands.h"
#include "organizer/categories/categories_controller.h"
#include "organizer/commands/launch.h"
#include "organizer/commands/tray_controller.h"
#include "organizer/documents/documents_commands.h"
#include "organizer/editor_pane/editor_commands.h"
#include "organizer/importer/importer_commands.h"
#include "organizer/links/links_commands.h"
#include "organizer/mail/mail_commands.h"
#include "organizer/options/options_commands.h"
#include "organizer/reminders/reminders_commands.h"
#include "organizer/search/search_commands.h"
#include "organizer/templates/templates_commands.h"
#include "organizer/text_commands/clipboard_commands.h"
#include "organizer/text_commands/editing_commands.h"
#include "organizer/whois/whois_commands.h"
#include "organizer/window/main_form.h"
#include "platform/application.h"
#include "ui_main_form.h"

namespace {

// The bare program name, which goes to LaunchProgram as an argument of its own beside ProgramDir.
// Unlike kPontrel it is not looked up on disk here, neither before the launch nor to show or hide
// its menu item.
constexpr char kFloater[] = "floater";
// Joined straight onto ProgramDir with no separator, both in the command and in the File menu, so
// ProgramDir must end in a slash. With "/opt/app/" the path tested is "/opt/app/pontrel"; with
// "/opt/app" it would be "/opt/apppontrel" and the program would not be found.
constexpr char kPontrel[] = "pontrel";

}  // namespace

// Each row holds a lambda that captures the window and reads its members only when it runs. That
// matters for ProgramDir, which FormCreate sets after this table is built: copying it into a
// lambda here would keep an empty string.
std::vector<CommandRow> TForm1::WindowCommands() {
    using R = EnableRule;
    // The first text of a row is the name by which MenuLayouts, ButtonPlaces and commands_->Action
    // find the command, so renaming one means changing those places too. ShowHints1Click and
    // AlwaysOnTop1Click are also called directly by FormShow, when the settings ask for them.
    return {
        {"LaunchFloater1", "LaunchFloater1Click", "Launch &Floater!", "", R::kAlways,
         [this] { LaunchProgram(ProgramDir, kFloater); }},
        {"LaunchPontrel", "LaunchPontrelClick", "&Launch Pontrel", "", R::kAlways,
         [this] {
             // Tested again at the moment of the launch, because the file may have gone since the
             // File menu last set the item's visibility. When it is missing the command ends
             // without doing anything.
             if (QFileInfo::exists(QString::fromStdString(ProgramDir + kPontrel))) {
                 LaunchProgram(ProgramDir, kPontrel);
             }
         }},
        {"SendToTray1", "SendToTrayClick", "Minimize To &Tray", "", R::kAlways,
         [this] { tray_->SendToTray(); }},
        {"Exit1", "Exit1Click", "E&xit", "", R::kAlways, [this] { Exit1Click(); }},
        // The window's switches, which the settings set at start.
        {"ReminderAlarm1", "ReminderAlarm1Click", "&Reminder Alarm", "", R::kAlways,
         [this] { ReminderAlarm1Click(); }, true},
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

// Runs while the area pointers are still null, since the constructor calls CreateCommands before
// it makes the areas. They are therefore passed as the unique_ptr members themselves: passing
// *links_ or links_.get() here would dereference or freeze a null pointer, and a row may look
// through its pointer only when it is run. The memo can be dereferenced at once because setupUi
// has already made it.
std::vector<CommandRow> TForm1::CommandRows() {
    // The areas are made after the commands, which they are given: their rows reach them
    // through the members that will hold them. The parts go in the order the menus first show
    // them; no more depends on it, as no two commands share a short cut.
    std::vector<CommandRow> parts[] = {
        DocumentsCommands(documentsArea_),
        EditingCommands(editing_, *ui->MemoPad),
        WindowCommands(),
        MailCommands(mail_),
        ClipboardCommands(clipboard_),
        TemplatesCommands(templates_),
        EditorCommands(editor_),
        OptionsCommands(options_),
        LinksCommands(links_),
        SearchCommands(search_),
        CategoriesCommands(categoriesArea_),
        ImporterCommands(importer_),
        RemindersCommands(reminders_, [this] { CheckEnabled(); }),
        WhoisCommands(whois_),
    };
    std::vector<CommandRow> rows;
    // The reference must not be const: moving from const rows would still compile but would
    // quietly copy each one.
    for (std::vector<CommandRow>& part : parts) {
        // This is the range form of std::move, which moves row by row and keeps their order. The
        // back inserter is needed because rows starts empty and has no elements to assign to.
        // Parts of two and three rows end up at indices 0 to 1 and 2 to 4.
        std::move(part.begin(), part.end(), std::back_inserter(rows));
    }
    return rows;
}

// Describes the menus as data, which CommandTable::Place turns into real ones. Item places a
// command by its row's name, and Face places the same command under a second name and caption, as
// Exit1 appears in the tray as ExitPop with the caption "Exit". Submenu names another layout in
// this list, except UseNewTemplatePop, which has no layout because the templates fill it.
std::vector<MenuLayout> TForm1::MenuLayouts() {
    // Copied into each layout that uses it. It captures only the window, so the copies stay valid
    // after this local is gone.
    auto checkEnabled = [this] { CheckEnabled(); };
    return {
        // The main menu; its menus themselves are in the window's form.
        {"File1",
         {Item("Save1"), Item("Print1"), Item("LaunchFloater1"), Item("LaunchPontrel"),
          Submenu("SendTo1"), Item("SendToTray1"), Item("Exit1")},
         // The sibling program is offered only where it is installed.
         [this] {
             // Sets the visibility both ways, so the item follows the program being installed or
             // removed during a run. The callback relies on commands_ being assigned and on
             // FormCreate having set ProgramDir; before that the path would be a bare "pontrel",
             // looked up in the working directory.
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
        // The link list's "URL List" heads them (links_area.cpp).
        {"TrayPopup",
         {Item("RestorePop"), Item("PasteNewDocumentPop"), Face("Exit1", "ExitPop", "Exit")}},
    };
}

// Pairs the form's buttons with command names, so setupUi must have run. NewBaseCategory1,
// NewDocument1, SetReminder1 and Save1 are shared with the menus; the other names appear in no
// menu layout, so changing Print1, for example, does not change what PrintBtn names.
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

// Has a fixed place in the constructor: after CreateTrayIcon, because tray_->Popup() is used here,
// and before CreateLinksArea, which asks the table for AddToURL and inserts its own menu ahead of
// the tray menu's first entry.
void TForm1::CreateCommands() {
    // commands_ is still null while CommandRows runs, so building the rows must not use it. The
    // last argument is how the table runs a command: through platform::Guard, which the rows
    // therefore need not call themselves.
    commands_ = std::make_unique<CommandTable>(
        CommandRows(), *this, [](const std::function<void()>& run) { platform::Guard(run); });
    // Each key must match a layout's name exactly. The nine menus given here exist already, eight
    // in the form and one in the tray; the six remaining layouts, such as MemoPopup and GutterPop,
    // come without a menu from here.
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
