// The command table: a description that names a command no row has, or a row that nothing
// places, fails before anything is placed; faces and tool buttons run their command and follow
// its state; and each command of the main window is enabled by what it needs.
#include "organizer/commands/command_table.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <functional>

#include "../organizer_fixture.h"

namespace organizer_testing {
namespace {

using ::testing::HasSubstr;

// A small owner with two commands that count their runs.
struct SmallTable {
    // Members are destroyed in reverse order: the table first, then the button, then the owner.
    // The button is a child of owner but not on the heap, so it has to go first; an owner
    // destroyed before it would try to delete it.
    QWidget owner;
    QToolButton button{&owner};
    // The handlers below capture this and count here, so a SmallTable has to stay where it was
    // made.
    int runsA = 0;
    int runsB = 0;
    // The two rows differ in rule and short cut, so a mix-up between them shows. The last argument
    // receives a command's run function and calls it at once, so the counters are up to date as
    // soon as a click returns.
    CommandTable table{
        {{"A1", "AClick", "&A", "Ctrl+K", EnableRule::kCategory, [this] { ++runsA; }},
         {"B1", "BClick", "&B", "", EnableRule::kOneRow, [this] { ++runsB; }}},
        owner,
        [](const std::function<void()>& run) { run(); }};
};

struct PlaceCase {
    const char* name;
    std::vector<MenuLayout> menus;
    // Adds the small table's button for B1, which lets a case place that row without any menu
    // naming it.
    bool withButton;
    const char* problem;  // empty: fits
};

void PrintTo(const PlaceCase& c, std::ostream* out) {
    *out << c.name;
}

// A row counts as placed by an item, a face or a button: "FitsWithTheButton" and "UnplacedRow"
// have the same menu and differ only in the button for B1. "MisspeltFace" shows that b1 isn't
// taken for B1. The submenu case places both rows, so the caption is all that is left to complain
// about.
const PlaceCase kPlaceCases[] = {
    {"Fits", {{"Pop", {Item("A1"), Separator(), Face("B1", "BPop", "B")}}}, false, ""},
    {"FitsWithTheButton", {{"Pop", {Item("A1")}}}, true, ""},
    {"MisspeltItem", {{"Pop", {Item("A1"), Item("B2")}}}, false, "no command named B2"},
    {"MisspeltFace",
     {{"Pop", {Item("A1"), Face("b1", "BPop", "B")}}},
     false,
     "no command named b1"},
    {"UnplacedRow", {{"Pop", {Item("A1")}}}, false, "unplaced B1"},
    {"SubmenuWithoutCaption",
     {{"Pop", {Item("A1"), Item("B1"), Submenu("Sub")}}},
     false,
     "no caption for Sub"},
};

class CommandPlacesTest : public ::testing::TestWithParam<PlaceCase> {};

// Each case gets a fresh table. A fitting layout must go through without an exception; any other
// must throw a std::logic_error that names the problem and leave the owner without menus.
TEST_P(CommandPlacesTest, AMisspeltOrUnplacedRowFailsBeforeAnythingIsPlaced) {
    SmallTable small;
    std::vector<ButtonPlace> buttons;
    if (GetParam().withButton) buttons.push_back({&small.button, "B1"});
    const std::string problem = GetParam().problem;
    // Returns here because a layout that fits does create its menu, and the check for no menus at
    // the end would fail on it.
    if (problem.empty()) {
        EXPECT_NO_THROW(small.table.Place(GetParam().menus, {}, buttons));
        return;
    }
    try {
        small.table.Place(GetParam().menus, {}, buttons);
        // Reached only when Place returned normally. It records the failure and goes on, so the
        // menu check below still runs.
        ADD_FAILURE() << "placed despite " << problem;
    } catch (const std::logic_error& error) {
        // Looks for the problem inside the message, which leaves the wording around it free.
        EXPECT_THAT(error.what(), HasSubstr(problem));
    }
    // findChildren searches the whole tree below the owner, so a nested menu left over would be
    // counted too. In "MisspeltItem" the valid A1 comes first, which would show a table that
    // placed entries while still checking them.
    EXPECT_EQ(small.owner.findChildren<QMenu*>().size(), 0) << "placed before failing";
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandPlacesTest, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CommandTableTest, FacesAndButtonsRunTheirCommandAndFollowItsState) {
    SmallTable small;
    // A1 is placed twice, in the menu and on the button, while B1 appears only through its face.
    small.table.Place({{"Pop", {Item("A1"), Face("B1", "BPop", "B")}}}, {},
                      {{&small.button, "A1"}});
    QMenu& pop = small.table.Menu("Pop");
    // Stops the test when the count is wrong, since the next lines index both actions.
    ASSERT_EQ(pop.actions().size(), 2);
    QAction& itemA = *pop.actions()[0];
    QAction& faceB = *pop.actions()[1];
    // Compares addresses: an item is the command's own QAction, not a copy with the same text. The
    // face carries its own caption, "B", where the row has "&B".
    EXPECT_EQ(&itemA, &small.table.Action("A1")) << "the command's own action is placed";
    EXPECT_EQ(faceB.text(), "B");

    // The default state meets neither rule, so the button of A1 and the face of B1 must both go
    // off.
    CommandState nothing;
    small.table.Apply(nothing);
    EXPECT_FALSE(small.button.isEnabled());
    EXPECT_FALSE(faceB.isEnabled());
    // One state that meets both rules: the category enables A1, and exactly one row enables B1.
    CommandState oneRowInACategory;
    oneRowInACategory.category = true;
    oneRowInACategory.rows = 1;
    small.table.Apply(oneRowInACategory);
    EXPECT_TRUE(small.button.isEnabled());
    EXPECT_TRUE(faceB.isEnabled());

    // Only works after the state above was applied, since a disabled button ignores click(). The
    // counts of exactly one also show that a click doesn't reach the command twice, once through
    // the button and once through its action.
    small.button.click();
    faceB.trigger();
    EXPECT_EQ(small.runsA, 1);
    EXPECT_EQ(small.runsB, 1);
    EXPECT_EQ(small.table.Action("A1").shortcut(), QKeySequence("Ctrl+K"));
    EXPECT_EQ(small.table.Action("A1").property(kHandlerProperty).toString(), "AClick");
    // An unknown name throws instead of giving back a null, so callers can use the returned
    // reference without a check.
    EXPECT_THROW(small.table.Action("A2"), std::logic_error);
}

// When each command of the main window may run, as its caption promises, written out apart
// from the table's rules: a row given a wrong rule fails here.
using Needs = std::function<bool(const CommandState&)>;
// These have to stay above kCommandNeeds, which copies them while it is initialised; within one
// source file that happens in the order of definition.
const Needs kAlways = [](const CommandState&) { return true; };
const Needs kCategory = [](const CommandState& s) { return s.category; };
// Exactly one, so a second selected row turns the command off again. For 0, 1 and 2 rows this
// gives off, on, off, where EmailDoc1 gives off, on, on and MergeSelected1 off, off, on.
const Needs kOneRow = [](const CommandState& s) { return s.rows == 1; };
const Needs kEditorOn = [](const CommandState& s) { return s.editorEnabled; };
// Cut1, Copy1 and Delete1 need the focus as well as a selection; their pop-up counterparts, such
// as CutPop, use kSelection and need the selection alone.
const Needs kSelectionInFocus = [](const CommandState& s) {
    return s.textSelected && s.editorActive;
};
const Needs kSelection = [](const CommandState& s) { return s.textSelected; };

// Checked from both sides: a row without an entry here fails the first loop of the enabling test,
// and an entry without a row makes Action throw. Rows with EnableRule::kOwn, such as Save1, are
// left out.
const std::map<std::string, Needs> kCommandNeeds = {
    {"Print1", kOneRow},
    {"LaunchFloater1", kAlways},
    {"LaunchPontrel", kAlways},
    {"MAPIEMailto1", [](const CommandState& s) { return s.rows == 1 && s.mail; }},
    {"EmailDoc1", [](const CommandState& s) { return s.rows >= 1; }},
    {"SendToTray1", kAlways},
    {"Exit1", kAlways},
    {"Undo1", kAlways},
    {"Redo1", kAlways},
    {"Cut1", kSelectionInFocus},
    {"Copy1", kSelectionInFocus},
    {"Delete1", kSelectionInFocus},
    {"Paste1", [](const CommandState& s) { return s.clipboardText && s.editorActive; }},
    {"SelectAll1", [](const CommandState& s) { return s.editorEnabled && s.editorActive; }},
    {"CutPop", kSelection},
    {"CopyPop", kSelection},
    {"DeletePop", kSelection},
    {"PastePop", [](const CommandState& s) { return s.clipboardText && s.editorEnabled; }},
    {"SelectAllPop", kEditorOn},
    {"MakeTemplateField1", kSelection},
    {"InsertHotlinktoFile1", kEditorOn},
    {"InsertHotlinktoFilePop", kAlways},
    {"InsertDate1", kAlways},
    {"InsertTime1", kAlways},
    {"InsertDateTime1", kAlways},
    {"Options1", kAlways},
    {"Find1", kEditorOn},
    {"FindPop", kAlways},
    {"FindNext1", kEditorOn},
    {"PowerSearch1", kAlways},
    {"Replace1", kAlways},
    {"SpellCheck1", kEditorOn},
    {"NewBaseCategory1", kAlways},
    {"NewSubCategory1", kCategory},
    {"DeleteCategory1", kCategory},
    {"RenameCategory1", kAlways},
    {"RebuildCategories1", kAlways},
    {"NewCategoryDropBtn", kAlways},
    {"NewDocument1", kCategory},
    {"ImportDocument1", kCategory},
    {"SaveDocumentAs1", kOneRow},
    {"RenameDocument1", kOneRow},
    {"DeleteDocument1", kOneRow},
    {"MergeSelected1", [](const CommandState& s) { return s.rows > 1; }},
    {"PasteNewDocumentPop", kAlways},
    {"SetReminder1", kOneRow},
    {"ClearReminder1", kOneRow},
    {"ReminderAlarm1", kAlways},
    {"ImportWhois1", kAlways},
    {"ClearBookmarks1", kAlways},
    {"About1", kAlways},
    {"ShowHints1", kAlways},
    {"AlwaysOnTop1", kAlways},
    {"Contents1", kAlways},
    {"RestorePop", kAlways},
};

// Every selection of the window's states that matters to some rule, one flag off at a time.
std::vector<CommandState> States() {
    std::vector<CommandState> states;
    // Two stands for any larger selection. Without it, a rule for exactly one row could not be
    // told from one for at least one.
    for (int rows : {0, 1, 2}) {
        // Each of the six flags has its own bit, so 64 masks give every combination, 192 states
        // with the three row counts. Mask 37 is 1 + 4 + 32: category, textSelected and mail. A
        // further flag needs the next bit and twice the limit, or it would keep its default
        // throughout.
        for (int mask = 0; mask < 64; ++mask) {
            CommandState s;
            s.rows = rows;
            s.category = mask & 1;
            s.editorEnabled = mask & 2;
            s.textSelected = mask & 4;
            s.editorActive = mask & 8;
            s.clipboardText = mask & 16;
            s.mail = mask & 32;
            states.push_back(s);
        }
    }
    return states;
}

class MainCommandsTest : public OrganizerTest {};

// First makes sure that no row lacks an expectation, then applies each state to the same table and
// compares every listed command with its own condition.
TEST_F(MainCommandsTest, EachCommandIsEnabledByWhatItNeeds) {
    MakeForm();
    CommandTable& table = form_->Commands();
    for (const CommandRow& row : table.Rows()) {
        // The window enables the rest itself (the editor's tool bar, Save, Add To URL List).
        if (row.rule == EnableRule::kOwn) continue;
        EXPECT_TRUE(kCommandNeeds.contains(row.name)) << row.name << " has no expectation";
    }
    for (const CommandState& state : States()) {
        // The table isn't reset between states, so Apply has to switch commands off as well as on:
        // the state with all flags set is followed by one with none.
        table.Apply(state);
        for (const auto& [name, needs] : kCommandNeeds) {
            // Ends the test at the first mismatch, since one wrong rule would otherwise be
            // reported again for many of the 192 states. The message spells out the whole state.
            ASSERT_EQ(table.Action(name).isEnabled(), needs(state))
                << name << " with " << state.rows << " rows, category " << state.category
                << ", editor " << state.editorEnabled << ", selection " << state.textSelected
                << ", focus " << state.editorActive << ", clipboard " << state.clipboardText
                << ", mail " << state.mail;
        }
    }
}

// Spot checks on the window's real table, including Save1, which the enabling test passes over.
TEST_F(MainCommandsTest, CommandsKeepTheirShortcutsAndHandlerNames) {
    MakeForm();
    const CommandTable& table = form_->Commands();
    EXPECT_TRUE(table.Action("ReminderAlarm1").isCheckable());
    EXPECT_EQ(table.Action("Save1").shortcut(), QKeySequence("Ctrl+S"));
    // text() keeps the ampersand, which marks the x as the key for the menu entry.
    EXPECT_EQ(table.Action("Exit1").text(), "E&xit");
    EXPECT_EQ(table.Action("Delete1").shortcut(), QKeySequence("Ctrl+Del"));
    EXPECT_EQ(table.Action("InsertDate1").shortcut(), QKeySequence("Ctrl+Shift+D"));
    EXPECT_EQ(table.Action("PowerSearch1").shortcut(), QKeySequence("Ctrl+Shift+F"));
    EXPECT_EQ(table.Action("NewBaseCategory1").shortcut(), QKeySequence("Ctrl+N"));
    EXPECT_EQ(table.Action("NewDocument1").property(kHandlerProperty).toString(),
              "NewDocumentClick");
    EXPECT_EQ(table.Action("PowerSearch1").property(kHandlerProperty).toString(), "s1Click");
    // One action per command wherever it is placed: the document list's pop-up and the
    // Documents menu hold the same New Document.
    QAction& newDocument = table.Action("NewDocument1");
    // contains compares pointers, so a second action with the same text would not pass.
    EXPECT_TRUE(table.Menu("DocumentPopup").actions().contains(&newDocument));
    EXPECT_TRUE(table.Menu("Documents2").actions().contains(&newDocument));
}

}  // namespace
}  // namespace organizer_testing
