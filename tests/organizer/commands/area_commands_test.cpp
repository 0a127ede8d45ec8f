// The areas' own command rows: each area names the commands it carries out, with their handlers
// and short cuts, and builds them before it is made (as the window does); and no two commands
// of the window, whichever area builds them, share a short cut.
#include <QKeySequence>
#include <QPlainTextEdit>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../organizer_fixture.h"
#include "organizer/categories/categories_commands.h"
#include "organizer/categories/categories_controller.h"
#include "organizer/documents/documents_commands.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/editor_pane/editor_commands.h"
#include "organizer/editor_pane/editor_controller.h"
#include "organizer/importer/importer_commands.h"
#include "organizer/importer/importer_controller.h"
#include "organizer/links/links_commands.h"
#include "organizer/links/links_controller.h"
#include "organizer/mail/mail_commands.h"
#include "organizer/mail/mail_controller.h"
#include "organizer/options/options_commands.h"
#include "organizer/options/options_controller.h"
#include "organizer/reminders/reminders_commands.h"
#include "organizer/reminders/reminders_controller.h"
#include "organizer/search/search_commands.h"
#include "organizer/search/search_controller.h"
#include "organizer/templates/templates_commands.h"
#include "organizer/templates/templates_controller.h"
#include "organizer/text_commands/clipboard_commands.h"
#include "organizer/text_commands/clipboard_controller.h"
#include "organizer/text_commands/editing_area.h"
#include "organizer/text_commands/editing_commands.h"
#include "organizer/whois/whois_commands.h"
#include "organizer/whois/whois_controller.h"

namespace organizer_testing {
namespace {

// What a row is known by: its action's name, its handler's name and its short cut.
struct Named {
    std::string name;
    std::string handler;
    std::string shortcut;
    // Compares the three strings member by member. The test compares whole vectors with it, so the
    // order of the rows counts too: two rows swapped fail just as a misspelt one does.
    bool operator==(const Named&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Named.
// Without it a failed comparison would show the rows as raw bytes instead of, say, "Save1
// SaveBtnClick Ctrl+S".
void PrintTo(const Named& row, std::ostream* out) {
    *out << row.name << " " << row.handler << " " << row.shortcut;
}

// One area per case. The builder is handed an editor because EditingCommands needs one; the other
// builders in kAreas ignore it.
struct AreaCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // or underscores, as in "PrintFindAndSpelling".
    const char* area;
    // Builds the area's rows while the area is not made yet.
    std::function<std::vector<CommandRow>(QPlainTextEdit& editor)> rows;
    // In the order in which the builder returns its rows. An empty third string stands for a row
    // without a short cut.
    std::vector<Named> expected;
};

void PrintTo(const AreaCase& c, std::ostream* out) {
    *out << c.area;
}

// Not made yet: the window builds every area's rows before it makes the area.
template <class Area>
const std::unique_ptr<Area>& NotMade() {
    // Static because a reference to it is returned: a plain local would be gone before the builder
    // could use it. There is one null pointer for each Area type, so a handler that went through
    // it would find no area; the test therefore looks at a row's run without calling it.
    static const std::unique_ptr<Area> none;
    return none;
}

// The array is filled before main starts, when no QApplication exists yet, so the builders are
// kept as lambdas and run only inside a test. Names differ from row to row, but a handler may
// serve many: thirteen of the Clipboard rows share CutCopyPasteDelete.
const AreaCase kAreas[] = {
    {"Documents",
     [](QPlainTextEdit&) { return DocumentsCommands(NotMade<DocumentsController>()); },
     {{"Save1", "SaveBtnClick", "Ctrl+S"},
      {"NewDocument1", "NewDocumentClick", "Ctrl+D"},
      {"SaveDocumentAs1", "SaveDocumentClick", ""},
      {"RenameDocument1", "RenameDocumentClick", ""},
      {"DeleteDocument1", "DeleteDocumentClick", ""}}},
    {"PrintFindAndSpelling",
     [](QPlainTextEdit& editor) { return EditingCommands(NotMade<EditingArea>(), editor); },
     {{"Print1", "PrintBtnClick", ""},
      {"PrintBtn", "PrintBtnClick", ""},
      {"Find1", "FindClick", "Ctrl+F"},
      {"FindPop", "FindClick", ""},
      {"SearchBtn", "FindClick", ""},
      {"FindNext1", "FindNextClick", "F3"},
      {"Replace1", "Replace1Click", "Ctrl+R"},
      {"SpellCheck1", "SpellCheckClick", "F7"},
      {"SpellCheckBtn", "SpellCheckClick", ""}}},
    {"Mail",
     [](QPlainTextEdit&) { return MailCommands(NotMade<MailController>()); },
     {{"MAPIEMailto1", "MAPIEMailtoClick", ""}, {"EmailDoc1", "EmailDocPopClick", "Ctrl+E"}}},
    {"Clipboard",
     [](QPlainTextEdit&) { return ClipboardCommands(NotMade<ClipboardController>()); },
     {{"Undo1", "UndoClick", "Ctrl+Z"},
      {"UndoBtn", "UndoClick", ""},
      {"Redo1", "RedoClick", ""},
      {"RedoBtn", "RedoClick", ""},
      {"Cut1", "CutCopyPasteDelete", "Ctrl+X"},
      {"Copy1", "CutCopyPasteDelete", "Ctrl+C"},
      {"Paste1", "CutCopyPasteDelete", "Ctrl+V"},
      {"Delete1", "CutCopyPasteDelete", "Ctrl+Del"},
      {"SelectAll1", "CutCopyPasteDelete", "Ctrl+A"},
      {"CutPop", "CutCopyPasteDelete", ""},
      {"CopyPop", "CutCopyPasteDelete", ""},
      {"PastePop", "CutCopyPasteDelete", ""},
      {"DeletePop", "CutCopyPasteDelete", ""},
      {"SelectAllPop", "CutCopyPasteDelete", ""},
      {"CutBtn", "CutCopyPasteDelete", ""},
      {"CopyBtn", "CutCopyPasteDelete", ""},
      {"PasteBtn", "CutCopyPasteDelete", ""},
      {"InsertDate1", "InsertDateClick", "Ctrl+Shift+D"},
      {"InsertTime1", "InsertDateClick", "Ctrl+Shift+T"},
      {"InsertDateTime1", "InsertDateClick", ""}}},
    {"Templates",
     [](QPlainTextEdit&) { return TemplatesCommands(NotMade<TemplatesController>()); },
     {{"MakeTemplateField1", "MakeTemplateFieldClick", "Ctrl+T"}}},
    {"EditorPane",
     [](QPlainTextEdit&) { return EditorCommands(NotMade<EditorController>()); },
     {{"InsertHotlinktoFile1", "InsertHotlinktoFilePopClick", ""},
      {"InsertHotlinktoFilePop", "InsertHotlinktoFilePopClick", ""},
      {"ClearBookmarks1", "ClearBookmarks1Click", ""},
      {"BoldBtn", "BoldBtnClick", ""},
      {"ItalicBtn", "ItalicBtnClick", ""},
      {"UnderlineBtn", "UnderlineBtnClick", ""},
      {"HighlightBtn", "HighlightBtnClick", ""},
      {"AltFontBtn", "AltFontBtnClick", ""},
      {"GutterBtn", "GutterBtnClick", ""}}},
    {"Options",
     [](QPlainTextEdit&) { return OptionsCommands(NotMade<OptionsController>()); },
     {{"Options1", "Options1Click", ""}}},
    {"Links",
     [](QPlainTextEdit&) { return LinksCommands(NotMade<LinksController>()); },
     {{"AddToURL", "AddToURLClick", ""}}},
    {"Search",
     [](QPlainTextEdit&) { return SearchCommands(NotMade<SearchController>()); },
     {{"PowerSearch1", "s1Click", "Ctrl+Shift+F"}}},
    {"Categories",
     [](QPlainTextEdit&) { return CategoriesCommands(NotMade<CategoriesController>()); },
     {{"NewBaseCategory1", "NewBaseCategoryClick", "Ctrl+N"},
      {"NewSubCategory1", "NewSubCategoryClick", ""},
      {"DeleteCategory1", "DeleteCategoryClick", ""},
      {"RenameCategory1", "RenameCategoryClick", ""},
      {"RebuildCategories1", "RebuildCategories1Click", ""},
      {"NewCategoryDropBtn", "NewCategoryDropBtnClick", ""}}},
    {"Importer",
     [](QPlainTextEdit&) { return ImporterCommands(NotMade<ImporterController>()); },
     {{"ImportDocument1", "ImportDocumentClick", "Ctrl+G"},
      {"MergeSelected1", "MergeSelectedClick", ""},
      {"PasteNewDocumentPop", "PasteNewDocumentPopClick", ""}}},
    {"Reminders",
     [](QPlainTextEdit&) { return RemindersCommands(NotMade<RemindersController>(), [] {}); },
     {{"SetReminder1", "SetReminderClick", "Ctrl+Shift+R"},
      {"ClearReminder1", "ClearReminderClick", ""}}},
    {"Whois",
     [](QPlainTextEdit&) { return WhoisCommands(NotMade<WhoisController>()); },
     {{"ImportWhois1", "ImportWhoisClick", "Ctrl+W"}}},
};

class AreaCommandsTest : public ::testing::TestWithParam<AreaCase> {};

// Builds the rows through the case's lambda, reduces each to its three names and compares the
// whole list, so a row that is missing, added or moved fails as well as a changed one.
TEST_P(AreaCommandsTest, NamesTheCommandsItCarriesOutBeforeItIsMade) {
    const AreaCase& c = GetParam();
    // Declared ahead of the rows so that it outlives them, since the builder takes it by
    // reference.
    QPlainTextEdit editor;
    std::vector<Named> named;
    for (const CommandRow& row : c.rows(editor)) {
        // The vector of rows ends with the loop, so what is compared afterwards is copied out
        // here.
        named.push_back({row.name, row.handler, row.shortcut});
        // Tests only that there is something to call. A failure doesn't end the loop, so each row
        // without a handler is named.
        EXPECT_TRUE(row.run) << row.name << " runs nothing";
    }
    EXPECT_EQ(named, c.expected);
}

// The generator turns the area into the test's suffix, so the Mail case runs as
// Areas/AreaCommandsTest.NamesTheCommandsItCarriesOutBeforeItIsMade/Mail and can be filtered by
// that name.
INSTANTIATE_TEST_SUITE_P(Areas, AreaCommandsTest, ::testing::ValuesIn(kAreas),
                         [](const auto& info) { return std::string(info.param.area); });

class WindowShortcutsTest : public OrganizerTest {};

// A key that two commands share does neither: rows from different areas must not meet on one.
TEST_F(WindowShortcutsTest, NoTwoCommandsShareAShortcut) {
    // Has to come before form_ is used: the rows are read from the finished window, where those of
    // all areas meet in one table.
    MakeForm();
    // Keyed by the parsed key and not by its text, so two spellings of one combination, such as
    // "Ctrl+Shift+D" and "Shift+Ctrl+D", count as the same.
    std::map<QKeySequence, std::string> owners;
    for (const CommandRow& row : form_->Commands().Rows()) {
        // Rows without a short cut would all parse to the same empty sequence, and from the second
        // on they would be reported as sharing it.
        if (*row.shortcut == '\0') continue;
        // When the key is taken, emplace changes nothing and returns the entry already there, so
        // at names the first owner. If two rows had "Ctrl+D", the second would get added == false
        // and the message would name both.
        const auto [at, added] = owners.emplace(QKeySequence(QString(row.shortcut)), row.name);
        EXPECT_TRUE(added) << row.name << " takes " << row.shortcut << " of " << at->second;
    }
}

}  // namespace
}  // namespace organizer_testing
