// Find, Find Next and Replace through their dialogs on the main window's editor. Positions
// are those of the stored text, where a paragraph end counts two.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <optional>

#include "editing_fixture.h"
#include "organizer/text_commands/search_dialog.h"

namespace organizer_testing {
namespace {

using text_engines::Selection;

struct Options {
    bool up = false;
    bool matchCase = false;
    bool wholeWord = false;
};

class FindReplaceTest : public EditingTest {
  protected:
    SearchDialog& FindDialog() const { return *Find<SearchDialog>("FindDialog"); }
    SearchDialog& ReplaceDialog() const { return *Find<SearchDialog>("ReplaceDialog1"); }

    // Fills a dialog as the user does: types the texts and sets the options.
    static void Fill(SearchDialog& dialog, const QString& what, Options options,
                     const QString& with = {}) {
        auto* findText = dialog.findChild<QLineEdit*>("FindText");
        findText->selectAll();
        QTest::keyClicks(findText, what);
        if (auto* replaceText = dialog.findChild<QLineEdit*>("ReplaceText")) {
            replaceText->selectAll();
            QTest::keyClicks(replaceText, with);
        }
        dialog.findChild<QCheckBox*>("MatchCase")->setChecked(options.matchCase);
        dialog.findChild<QCheckBox*>("WholeWord")->setChecked(options.wholeWord);
        dialog.findChild<QRadioButton*>(options.up ? "Up" : "Down")->setChecked(true);
    }
    static void Press(SearchDialog& dialog, const char* button) {
        auto* found = dialog.findChild<QPushButton*>(button);
        ASSERT_TRUE(found->isEnabled()) << button;
        found->click();
    }
};

struct FindCase {
    const char* name;
    QString text;
    Selection start;
    QString what;
    Options options;
    // The selection after each Find Next; nothing where "Search string not found" comes.
    std::vector<std::optional<Selection>> presses;
};

void PrintTo(const FindCase& c, std::ostream* out) {
    *out << c.name;
}

class FindTest : public FindReplaceTest, public ::testing::WithParamInterface<FindCase> {};

const FindCase kFindCases[] = {
    // Two different occurrences, then the message, the selection staying on the last one.
    {"ForwardTwiceThenNotFound",
     "cat dog cat",
     {0, 0},
     "cat",
     {},
     {Selection{0, 3}, Selection{8, 11}, std::nullopt}},
    // Upwards the caret stands at the start, so the next search goes on before it.
    {"Backwards",
     "cat dog cat",
     {11, 11},
     "CAT",
     {.up = true},
     {Selection{11, 8}, Selection{3, 0}}},
    {"MatchCase", "Cat cAt cat", {0, 0}, "cat", {.matchCase = true}, {Selection{8, 11}}},
    {"WholeWord", "concat cat.", {0, 0}, "cat", {.wholeWord = true}, {Selection{7, 10}}},
    // A paragraph end counts two; a match never runs over it.
    {"AfterAParagraphEnd",
     "one\r\ntwo one\r\nne",
     {1, 1},
     "one",
     {},
     {Selection{9, 12}, std::nullopt}},
    {"OverStyleCodes",
     "a \x02"
     "bo\x02ld word",
     {0, 0},
     "bold",
     {},
     {Selection{3, 8}}},
};

TEST_P(FindTest, EachFindNextSelectsTheNextOccurrence) {
    const FindCase& c = GetParam();
    StartWithText(c.text);
    Select(c.start);
    Trigger("Find1");
    ASSERT_TRUE(FindDialog().isVisible());
    Fill(FindDialog(), c.what, c.options);
    Selection last = c.start;
    for (std::size_t i = 0; i < c.presses.size(); ++i) {
        if (!c.presses[i]) messages_.ExpectShow("Search string not found");
        Press(FindDialog(), "FindNextBtn");
        last = c.presses[i].value_or(last);
        EXPECT_EQ(Selected(), last) << "press " << i;
        EXPECT_TRUE(messages_.Done()) << "press " << i;
    }
    EXPECT_EQ(StoredText(), c.text);
    // The dialog stays open for the next search.
    EXPECT_TRUE(FindDialog().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Cases, FindTest, ::testing::ValuesIn(kFindCases),
                         [](const auto& info) { return std::string(info.param.name); });

// F3 searches on with the dialog's text and options after the dialog is closed; with no text
// yet it opens the dialog.
TEST_F(FindReplaceTest, FindNextGoesOnWithTheDialogClosed) {
    StartWithText("x ab\r\nab ab");
    Trigger("FindNext1");
    EXPECT_TRUE(FindDialog().isVisible());
    Fill(FindDialog(), "ab", {});
    Press(FindDialog(), "FindNextBtn");
    EXPECT_EQ(Selected(), (Selection{2, 4}));
    FindDialog().close();
    Trigger("FindNext1");
    EXPECT_EQ(Selected(), (Selection{6, 8}));
    EXPECT_FALSE(FindDialog().isVisible());
}

// Nothing to search for, nothing to press: an empty Replace All would never end.
TEST_F(FindReplaceTest, SearchButtonsWaitForASearchText) {
    StartWithText("text");
    Trigger("Replace1");
    for (const char* button : {"FindNextBtn", "ReplaceBtn", "ReplaceAllBtn"}) {
        EXPECT_FALSE(ReplaceDialog().findChild<QPushButton*>(button)->isEnabled()) << button;
    }
    Fill(ReplaceDialog(), "t", {});
    for (const char* button : {"FindNextBtn", "ReplaceBtn", "ReplaceAllBtn"}) {
        EXPECT_TRUE(ReplaceDialog().findChild<QPushButton*>(button)->isEnabled()) << button;
    }
}

// The replace dialog's Find Next selects as Find does and closes the dialog.
TEST_F(FindReplaceTest, ReplaceDialogsFindNextSelectsAndCloses) {
    StartWithText("one two one");
    Select({1, 1});
    Trigger("Replace1");
    Fill(ReplaceDialog(), "one", {}, "three");
    Press(ReplaceDialog(), "FindNextBtn");
    EXPECT_EQ(Selected(), (Selection{8, 11}));
    EXPECT_EQ(StoredText(), "one two one");
    EXPECT_FALSE(ReplaceDialog().isVisible());
}

struct ReplaceCase {
    const char* name;
    QString text;
    Selection start;
    QString what;
    QString with;
    Options options;
    const char* button;
    QString result;
    Selection selection;
    const char* message;  // nullptr: none
};

void PrintTo(const ReplaceCase& c, std::ostream* out) {
    *out << c.name;
}

class ReplaceTest : public FindReplaceTest, public ::testing::WithParamInterface<ReplaceCase> {};

const ReplaceCase kReplaceCases[] = {
    // The selection is an occurrence: it is replaced and the next one selected.
    {"ReplacesTheSelectionThenSelectsTheNext",
     "cat cat",
     {0, 3},
     "cat",
     "lion",
     {},
     "ReplaceBtn",
     "lion cat",
     {5, 8},
     nullptr},
    // Nothing selected that matches: the next occurrence is only selected, for a look first.
    {"SelectsFirstWhenTheSelectionDoesNotMatch",
     "a cat",
     {0, 0},
     "cat",
     "lion",
     {},
     "ReplaceBtn",
     "a cat",
     {2, 5},
     nullptr},
    {"ReplacesTheLastAndSaysNoMore",
     "cat cat",
     {4, 7},
     "cat",
     "dog",
     {},
     "ReplaceBtn",
     "cat dog",
     {7, 7},
     "\"cat\" Not Found."},
    {"NothingToReplace",
     "abc",
     {0, 0},
     "x",
     "y",
     {},
     "ReplaceBtn",
     "abc",
     {0, 0},
     "\"x\" Not Found."},
    {"AllDownFromTheCaret",
     "cat, cat\r\ncat",
     {3, 3},
     "cat",
     "lion",
     {},
     "ReplaceAllBtn",
     "cat, lion\r\nlion",
     {15, 15},
     nullptr},
    // Upwards, a replacement holding the search text is not searched again.
    {"AllUpWithTheSearchTextInTheReplacement",
     "ab ab ab",
     {8, 8},
     "ab",
     "abab",
     {.up = true},
     "ReplaceAllBtn",
     "abab abab abab",
     {0, 0},
     nullptr},
    {"AllWholeWordsOfThatCase",
     "Cat cat concat cat",
     {0, 0},
     "cat",
     "dog",
     {.matchCase = true, .wholeWord = true},
     "ReplaceAllBtn",
     "Cat dog concat dog",
     {18, 18},
     nullptr},
};

TEST_P(ReplaceTest, ReplacesThroughTheDialog) {
    const ReplaceCase& c = GetParam();
    StartWithText(c.text);
    Select(c.start);
    Trigger("Replace1");
    Fill(ReplaceDialog(), c.what, c.options, c.with);
    if (c.message != nullptr) messages_.ExpectShow(c.message);
    Press(ReplaceDialog(), c.button);
    EXPECT_EQ(StoredText(), c.result);
    EXPECT_EQ(Selected(), c.selection);
    EXPECT_TRUE(ReplaceDialog().isVisible());
    // A replacement, however many places it changed, is undone in one step.
    if (c.result != c.text) {
        EXPECT_TRUE(Memo().document()->isModified());
        Memo().undo();
        EXPECT_EQ(StoredText(), c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplaceTest, ::testing::ValuesIn(kReplaceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The replaced text is what the document is saved with.
TEST_F(FindReplaceTest, ReplacedTextIsSaved) {
    StartWithText("old\r\nold");
    Trigger("Replace1");
    Fill(ReplaceDialog(), "old", {}, "new");
    Press(ReplaceDialog(), "ReplaceAllBtn");
    form_->DocumentsArea().SaveBtnClick();
    EXPECT_EQ(common::DecodeDocumentRecord(StoredValue("Work_Notes")).text, "new\r\nnew");
}

}  // namespace
}  // namespace organizer_testing
