// Spell checking the open document through the spelling dialog, with a dictionary the test
// writes and with the installed en_US one.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "editing_fixture.h"
#include "fileio/replace_file.h"
#include "organizer/text_commands/spell_dialog.h"
#include "text_engines/spell_checker.h"

namespace organizer_testing {
namespace {

using platform::Answer;
using platform::BoxKind;

// What the user does in the spelling dialog, one step per word it shows, in order.
struct SpellStep {
    QString word;
    const char* button;
    // Checked before the button is pressed.
    std::function<void(SpellDialog&)> look = [](SpellDialog&) {};
};

// Plays the steps from inside the dialog's own event loop; a word the steps do not expect,
// or steps left over, fail the test.
class SpellScript {
  public:
    explicit SpellScript(std::vector<SpellStep> steps) : steps_(std::move(steps)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start(2);
    }
    ~SpellScript() {
        if (next_ < steps_.size()) ADD_FAILURE() << steps_.size() - next_ << " step(s) not played";
    }

  private:
    void Poll() {
        auto* dialog = qobject_cast<SpellDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) return;
        if (next_ >= steps_.size()) {
            ADD_FAILURE() << "unexpected word " << dialog->Word().toStdString();
            dialog->reject();
            return;
        }
        const SpellStep& step = steps_[next_++];
        EXPECT_EQ(dialog->Word(), step.word);
        step.look(*dialog);
        dialog->findChild<QPushButton*>(step.button)->click();
    }

    std::vector<SpellStep> steps_;
    std::size_t next_ = 0;
    QTimer timer_;
};

class SpellingTest : public EditingTest {
  protected:
    // A dictionary of a few words written as the system's dictionary for en_US.
    void WriteTinyDictionary() {
        const std::string folder = dir_.File("dictionaries");
        std::filesystem::create_directories(folder);
        fileio::ReplaceFile(fileio::FileEnv::Default(), folder + "/en_US.aff",
                            "SET UTF-8\nTRY esianrtolcdugmfphbyvkw\n");
        fileio::ReplaceFile(fileio::FileEnv::Default(), folder + "/en_US.dic",
                            "5\nhello\nworld\nhouse\nmouse\nbig\n");
        dictionaryFolders_ = {folder};
    }
    std::string CustomDictionary() const { return DataFolder() + "CUSTOM.DIC"; }
};

// Replacing from the suggestions, adding a word to CUSTOM.DIC (which then counts further on),
// style codes parting words and links left alone; the check ends with its message and the
// caret back where it was.
TEST_F(SpellingTest, WalksTheDocumentReplacingAndAdding) {
    WriteTinyDictionary();
    StartWithText("hello wrld\r\n\x02hous\x02 www.hellp.com zzyzx big\x02mose\x02 zzyzx");
    Select({3, 3});
    SpellScript script({
        {"wrld", "ReplaceBtn",
         [](SpellDialog& dialog) { EXPECT_EQ(dialog.Replacement(), "world"); }},
        {"hous", "ReplaceBtn",
         [](SpellDialog& dialog) { EXPECT_TRUE(dialog.Suggestions().contains("house")); }},
        {"zzyzx", "AddBtn"},
        {"mose", "SkipBtn",
         [](SpellDialog& dialog) {
             EXPECT_LE(dialog.Suggestions().size(),
                       static_cast<int>(text_engines::kMaxSuggestions));
             EXPECT_TRUE(dialog.Suggestions().contains("mouse"));
         }},
    });
    messages_.ExpectAsk(BoxKind::kConfirmation, "Add \"zzyzx\" to CUSTOM.DIC?", Answer::kYes);
    messages_.ExpectShow("The spelling check is complete.");
    Trigger("SpellCheck1");
    EXPECT_TRUE(messages_.Done());
    EXPECT_EQ(StoredText(),
              "hello world\r\n\x02house\x02 www.hellp.com zzyzx big\x02mose\x02 zzyzx");
    EXPECT_EQ(ReadFile(CustomDictionary()), "zzyzx\n");
    EXPECT_EQ(Selected(), (text_engines::Selection{3, 3}));
}

// Skip All passes every later copy of the word; Close ends the check without the message
// and without changing the text. The word added before is known at the next check.
TEST_F(SpellingTest, SkipAllAndClose) {
    WriteTinyDictionary();
    WriteFile(CustomDictionary(), "wrld\n");
    StartWithText("wrld hous hous mose mouse");
    Select({0, 4});
    {
        SpellScript script({{"hous", "SkipAllBtn"}, {"mose", "CloseBtn"}});
        Trigger("SpellCheck1");
    }
    EXPECT_EQ(StoredText(), "wrld hous hous mose mouse");
    EXPECT_EQ(Selected(), (text_engines::Selection{0, 4}));
}

// A dictionary that is not there is reported before anything is checked.
TEST_F(SpellingTest, MissingDictionaryIsReported) {
    dictionaryFolders_ = {dir_.File("nothing")};
    StartWithText("wrld");
    messages_.ExpectError("No dictionary for the language en_US is installed.");
    Trigger("SpellCheck1");
    EXPECT_EQ(StoredText(), "wrld");
}

// A language without an installed dictionary is checked in English, and the status bar says
// so; without English either, its own dictionary is reported missing.
TEST_F(SpellingTest, ALanguageWithoutDictionaryIsCheckedInEnglish) {
    locale_ = QLocale(QLocale::German, QLocale::Germany);
    WriteTinyDictionary();
    StartWithText("hello wrld");
    SpellScript script(std::vector<SpellStep>{{"wrld", "SkipBtn"}});
    messages_.ExpectShow("The spelling check is complete.");
    Trigger("SpellCheck1");
    EXPECT_EQ(Find<QLabel>("StatusPanel1")->text(),
              "No dictionary for the language de_DE is installed: the spelling is checked in "
              "English.");
}

TEST_F(SpellingTest, ALanguageWithoutDictionaryAndNoEnglishIsReported) {
    locale_ = QLocale(QLocale::German, QLocale::Germany);
    dictionaryFolders_ = {dir_.File("nothing")};
    StartWithText("wrld");
    messages_.ExpectError("No dictionary for the language de_DE is installed.");
    Trigger("SpellCheck1");
    EXPECT_EQ(StoredText(), "wrld");
}

// The system's en_US dictionary, as a user has it.
TEST_F(SpellingTest, InstalledEnglishDictionary) {
    StartWithText("This sentense is quite fine.");
    SpellScript script({{"sentense", "ReplaceBtn", [](SpellDialog& dialog) {
                             EXPECT_TRUE(dialog.Suggestions().contains("sentence"));
                             dialog.findChild<QLineEdit*>("ReplaceEdit")->setText("sentence");
                         }}});
    messages_.ExpectShow("The spelling check is complete.");
    Trigger("SpellCheck1");
    EXPECT_EQ(StoredText(), "This sentence is quite fine.");
}

}  // namespace
}  // namespace organizer_testing
