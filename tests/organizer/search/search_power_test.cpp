// The power search: its word modes, category and date tests, and its window with the
// criteria it keeps in the settings file and the hits it opens in the main window.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include "../../fileio/fault_injection_env.h"
#include "../organizer_fixture.h"
#include "common/convert_error.h"
#include "common/ini_file.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/search/power_search.h"
#include "organizer/search/power_search_form.h"

namespace organizer_testing {
namespace {

// ---- Words

struct WordCase {
    // Taken whole as one phrase in kExact, and split at single blanks in the other modes.
    const char* words;
    const char* text;
    SelectMode mode;
    // False folds upper and lower case together, in the words as well as the text.
    bool matchCase;
    bool found;
};

// Calls the search function directly, so these cases need neither a window nor a database.
class WordModeTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordModeTest, DecidesByMode) {
    const WordCase c = GetParam();
    EXPECT_EQ(SearchDocument(c.words, c.text, c.mode, c.matchCase), c.found)
        << "\"" << c.words << "\" in \"" << c.text << "\"";
}

// Short names for the tables below. kAnd wants all the words in the text, kOr at least one and
// kNot none of them.
constexpr auto kExact = SelectMode::kExactPhrase;

constexpr auto kAnd = SelectMode::kAnd;
constexpr auto kOr = SelectMode::kOr;
constexpr auto kNot = SelectMode::kNot;

// The odd rows follow from an empty word list: with no words, kAnd and kNot have nothing to fail
// on and pass, while kOr has nothing to find and fails. So " blue" passes kAnd in a text without
// blue, and "fox  blue" looks for fox alone.
INSTANTIATE_TEST_SUITE_P(
    Modes, WordModeTest,
    ::testing::Values(
        // An empty search text: no phrase, no words.
        WordCase{"", "any text", kExact, false, false}, WordCase{"", "any text", kAnd, false, true},
        WordCase{"", "any text", kOr, false, false}, WordCase{"", "any text", kNot, false, true},
        // Empty document text.
        WordCase{"red", "", kExact, false, false}, WordCase{"red", "", kAnd, false, false},
        WordCase{"red", "", kOr, false, false}, WordCase{"red", "", kNot, false, true},
        // Phrases are one substring; words anywhere.
        WordCase{"red fox", "a Red Fox ran", kExact, false, true},
        WordCase{"fox red", "a Red Fox ran", kExact, false, false},
        WordCase{"fox red", "a Red Fox ran", kAnd, false, true},
        WordCase{"fox blue", "a Red Fox ran", kAnd, false, false},
        WordCase{"fox blue", "a Red Fox ran", kOr, false, true},
        WordCase{"fox blue", "a Red Fox ran", kNot, false, false},
        WordCase{"cat blue", "a Red Fox ran", kNot, false, true},
        // Case only counts when asked to.
        WordCase{"red", "a Red Fox", kOr, true, false},
        WordCase{"Red", "a Red Fox", kOr, true, true},
        // Two blanks end the words; a leading blank leaves none.
        WordCase{"fox  blue", "a Red Fox", kAnd, false, true},
        WordCase{" blue", "a Red Fox", kAnd, false, true},
        WordCase{" blue", "a Red Fox", kOr, false, false}));

// A document is searched by its name, a blank and its text, taken as one text.
TEST(WordTestNameAndText, WordsMayLieInTheNameTheTextOrAcrossTheBlank) {
    // Each case is tried against the name "Plan" and the text "Ahead of time", which together read
    // "Plan Ahead of time".
    struct Case {
        const char* words;
        SelectMode mode;
        bool found;
    };
    // "n a" lies across the joining blank, and "planahead" fails because that blank counts. "e."
    // fails because the dot is a plain character: taken as a pattern it would match the "ea" in
    // "Ahead".
    for (const Case& c :
         {Case{"plan", kOr, true}, Case{"n a", kExact, true}, Case{"plan ahead of", kExact, true},
          Case{"planahead", kOr, false}, Case{"ahead time", kAnd, true}, Case{"xplan", kOr, false},
          Case{"time", kNot, false}, Case{"e.", kOr, false}}) {
        EXPECT_EQ(WordTest(c.words, c.mode, false).Passes("Plan", "Ahead of time"), c.found)
            << c.words;
    }
    // With case counted, "plan" no longer matches the name "Plan", and the text does not hold the
    // word either.
    EXPECT_FALSE(WordTest("plan", kOr, true).Passes("Plan", "text"));
}

TEST(FindWordsTest, AllAndAnyOverTheSameWords) {
    // The last argument asks for all words when true and for any one when false. Words are found
    // inside longer runs of letters.
    EXPECT_TRUE(FindWords("ab cd", "xxabxxcd", true));
    EXPECT_FALSE(FindWords("ab ce", "xxabxxcd", true));
    EXPECT_TRUE(FindWords("ab ce", "xxabxxcd", false));
    // The empty word between the two blanks ends the list, so "three" is never looked for.
    EXPECT_EQ(SearchWords("one two  three"), (std::vector<std::string>{"one", "two"}));
}

// ---- Categories and dates

struct CategoryCase {
    // A path with backslashes between its levels, as the search window shows it, or *ALL* for no
    // limit.
    const char* category;
    bool includeSubs;
    // A record's key: the category levels and the document name, joined by underscores.
    const char* key;
    bool passes;
};

class CategoryTestTable : public ::testing::TestWithParam<CategoryCase> {};

// A key passes when what follows the category is its separator and, without subcategories, a name
// with no further level in it.
TEST_P(CategoryTestTable, OwnDocumentsOrSubtreeNeverALongerName) {
    const CategoryCase c = GetParam();
    EXPECT_EQ(CategoryTest(c.category, c.includeSubs).Passes(c.key), c.passes)
        << c.category << (c.includeSubs ? " with subs: " : ": ") << c.key;
}

// "Work" takes Work_a, but Work_Sub_b only with subcategories, since Sub is one more level.
// Work2_c and Workshop merely begin with the same letters and stay out either way. Doubled and
// trailing backslashes are ignored, and letter case counts: "work" does not take Work_a.
INSTANTIATE_TEST_SUITE_P(Keys, CategoryTestTable,
                         ::testing::Values(CategoryCase{"*ALL*", false, "Any_Deep_Key", true},
                                           CategoryCase{"Work", false, "Work_a", true},
                                           CategoryCase{"Work", false, "Work_Sub_b", false},
                                           CategoryCase{"Work", true, "Work_Sub_b", true},
                                           CategoryCase{"Work", false, "Work2_c", false},
                                           CategoryCase{"Work", true, "Work2_c", false},
                                           CategoryCase{"Work", true, "Workshop", false},
                                           CategoryCase{"Work\\Sub", false, "Work_Sub_b", true},
                                           CategoryCase{"Work\\Sub", true, "Work_Subway_b", false},
                                           CategoryCase{"Work\\\\Sub\\", false, "Work_Sub_b", true},
                                           CategoryCase{"work", false, "Work_a", false}));

// The category list is gathered from the keys as they come: a category's run of keys gives
// one entry, and a category met again after a longer name of it, or in other letters, still
// shows once, as first met; a key without a category gives none.
TEST(SearchCategoryListTest, EachCategoryOnceInFoldedOrderWhateverRunsTheKeysMake) {
    struct Case {
        std::vector<std::string> keys;
        std::vector<std::string> entries;
    };
    // In the third case WORK_b adds nothing to Work, and work\Sub keeps the spelling met first. A
    // subcategory sorts straight after its parent, ahead of "Work 2", although a blank comes
    // before a backslash as a character. In the fourth, Zed\Sub is listed without Zed, which has
    // no document of its own.
    const Case cases[] = {
        {{}, {}},
        {{"Work_a", "Work_b", "Work_c"}, {"Work"}},
        {{"Work_a", "Work 2_x", "WORK_b", "work_Sub_c", "Work_Sub_d"},
         {"Work", "work\\Sub", "Work 2"}},
        {{"Loose", "Home_x", "Loose2", "home_y", "Zed_Sub_q", "Home_z"}, {"Home", "Zed\\Sub"}},
        {{"b_1", "A_1", "a_2", "B_2"}, {"A", "b"}},
    };
    for (const Case& c : cases) {
        // A fresh list for each case, since it gathers across the calls of AddKey.
        SearchCategoryList list;
        for (const std::string& key : c.keys) list.AddKey(key);
        EXPECT_EQ(list.Entries(), c.entries) << ::testing::PrintToString(c.keys);
    }
}

TEST(DateTestTest, BetweenIsStrictAndSinceCountsBackFromToday) {
    const QDate lo(2024, 3, 1);
    const QDate hi(2024, 3, 10);
    const QDate old(2023, 1, 1);
    // The later date is given first on purpose: the two ends may come in either order.
    const DateTest between = DateTest::Between(hi, lo);
    // It is enough that one of a document's two dates lies inside; the other is far out here and
    // in the next check.
    EXPECT_TRUE(between.Passes(old, QDate(2024, 3, 2)));
    EXPECT_TRUE(between.Passes(QDate(2024, 3, 9), old));
    // The two end days themselves do not count as between.
    EXPECT_FALSE(between.Passes(lo, hi));
    // Two days back from 5 March is 3 March, which still passes; 2 March is the first day out.
    const DateTest days = DateTest::Since(QDate(2024, 3, 5), 2);
    EXPECT_TRUE(days.Passes(old, QDate(2024, 3, 3)));
    EXPECT_FALSE(days.Passes(QDate(2024, 3, 2), old));
    EXPECT_TRUE(DateTest::AnyDate().Passes(old, old));
}

// ---- The window

class PowerSearchTest : public OrganizerTest {
  protected:
    // Like the fixture's Record, but with the dates of creation and change chosen by the test,
    // both at 9:00.
    static std::string Dated(const std::string& name, const std::string& text, QDate created,
                             QDate modified) {
        common::DocumentHeader header;
        header.name = name;
        header.created = common::FromQDateTime(QDateTime(created, QTime(9, 0)));
        header.modified = common::FromQDateTime(QDateTime(modified, QTime(9, 0)));
        header.topLine = 0;
        return common::EncodeDocumentRecord(common::BuildHeaderText(header), text);
    }

    // Builds a search window over the main window's documents, hands it to the search area and
    // opens it by that area's own command. It needs Start() first, and the fixture keeps
    // ownership: the search area gets only the pointer.
    TESearchForm& OpenSearch() {
        search_ = std::make_unique<TESearchForm>(form_->Documents(), form_->SearchArea(),
                                                 form_->Context());
        form_->SearchArea().SetSearchForm(search_.get());
        form_->SearchArea().s1Click();
        return *search_;
    }
    // Looks inside the search window, where the fixture's Find looks inside the main one.
    template <typename T>
    T& In(const char* name) {
        T* found = search_->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // The hits in the order listed, each as category, a bar and name. The category is the second
    // column and the name the first, so the texts are taken in reverse.
    std::vector<std::string> Hits() {
        std::vector<std::string> rows;
        auto& list = In<QTreeWidget>("PZListView1");
        for (int i = 0; i < list.topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = list.topLevelItem(i);
            rows.push_back(row->text(1).toStdString() + "|" + row->text(0).toStdString());
        }
        return rows;
    }
    // Changes only the words, the category and the subcategory box, which goes back to unticked
    // unless asked for. Mode, case and date options stay as the test left them, so a test can set
    // them once and search several times.
    std::vector<std::string> SearchFor(const char* words, const char* category, bool subs = false) {
        In<QLineEdit>("FindText").setText(words);
        // Sets the text of the box and not a list entry, so a category missing from the list can
        // be asked for too.
        In<QComboBox>("SearchCategory").setEditText(category);
        In<QCheckBox>("IncludeSubs").setChecked(subs);
        In<QPushButton>("FindBtn").click();
        return Hits();
    }

    void StoreSample() {
        // Ages are relative to the standing clock. Call was created 40 days ago but changed 3 days
        // ago, so it tells the two dates apart; Work2 and work are near misses of the category
        // Work.
        const QDate today = StartTime().date();
        StoreRecords(
            {{"Work_Call",
              Dated("Call", "call the red fox", today.addDays(-40), today.addDays(-3))},
             {"Work_Sub_Deep",
              Dated("Deep", "a red deep note", today.addDays(-1), today.addDays(-1))},
             {"Work2_Other", Dated("Other", "red too", today.addDays(-100), today.addDays(-100))},
             {"work_Lower", Dated("Lower", "blue", today.addDays(-5), today.addDays(-5))},
             {"Home_Plan", Dated("Plan", "nothing here", today, today)}});
    }

    // As a member of the derived fixture it is destroyed before the base's form_, whose documents
    // and search area it uses.
    std::unique_ptr<TESearchForm> search_;
};

TEST_F(PowerSearchTest, ShowingListsEachCategoryWithDocumentsOnceAndReadsTheCriteria) {
    StoreSample();
    // SelectMode and the two switches are stored as numbers, and the category is one that no
    // document has.
    WriteFile(SettingsFile(),
              "[Search]\r\nSelectMode=2\r\nSearchText=red fox\r\nCategory=Gone\\Sub\r\n"
              "CaseSensitive=1\r\nIncludeSubs=1\r\n");
    Start();
    OpenSearch();
    auto& categories = In<QComboBox>("SearchCategory");
    std::vector<std::string> entries;
    for (int i = 0; i < categories.count(); ++i)
        entries.push_back(categories.itemText(i).toStdString());
    // *ALL* stands first. work_Lower adds no entry of its own, as the list treats work and Work as
    // one.
    EXPECT_EQ(entries, (std::vector<std::string>{"*ALL*", "Home", "Work", "Work\\Sub", "Work2"}));
    // The stored category is shown although it is not among the entries.
    EXPECT_EQ(categories.currentText(), "Gone\\Sub");
    EXPECT_EQ(In<QLineEdit>("FindText").text(), "red fox");
    EXPECT_TRUE(In<QCheckBox>("MatchCase").isChecked());
    EXPECT_TRUE(In<QCheckBox>("IncludeSubs").isChecked());
    EXPECT_EQ(In<QDateEdit>("ToDate").date(), StartTime().date());
    // The range is preset to the last week, 27 February to 5 March, but cannot be edited until the
    // date range is chosen.
    EXPECT_EQ(In<QDateEdit>("FromDate").date(), StartTime().date().addDays(-7));
    EXPECT_FALSE(In<QDateEdit>("FromDate").isEnabled());
}

// The window opens with the cursor in "Words to locate:", the stored words selected so that
// typing replaces them; Esc closes it, each time it is opened.
TEST_F(PowerSearchTest, OpensInItsWordsAndEscClosesIt) {
    WriteFile(SettingsFile(), "[Search]\r\nSearchText=red fox\r\n");
    // Keyboard focus needs an active window, so plain Start() would not do.
    StartActive();
    TESearchForm& search = OpenSearch();
    // The second round meets the same window object, reopened by the s1Click at the end of the
    // first, so focus and selection must be set on each opening and not just when it is built.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&search)) << round;
        auto& words = In<QLineEdit>("FindText");
        EXPECT_EQ(QApplication::focusWidget(), &words) << round;
        EXPECT_EQ(words.selectedText(), "red fox") << round;
        // Sent to the focused line edit, as a real key press would be, so Esc has to find its way
        // from there to the window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(search.isVisible()) << round;
        form_->SearchArea().s1Click();
    }
}

// The criteria come from one read of the settings file; a mode none of the four choices has
// ticks the first.
TEST_F(PowerSearchTest, OpeningReadsTheCriteriaInOneReadAndAStrangeModeAsTheFirst) {
    fileio::FaultInjectionEnv env;
    // Must be set before Start(), which passes the pointer on to the window.
    fileEnv_ = &env;
    WriteFile(SettingsFile(), "[Search]\r\nSelectMode=7\r\nSearchText=kept\r\n");
    Start();
    // Start-up opens the settings file as well, so only the difference counts.
    const int before = env.OpensOf(SettingsFile());
    OpenSearch();
    EXPECT_EQ(env.OpensOf(SettingsFile()) - before, 1);
    // 7 matches no button. Falling back to the first keeps one of them ticked, so a search has a
    // mode.
    EXPECT_TRUE(In<QRadioButton>("SelectModeItem0").isChecked());
    EXPECT_EQ(In<QLineEdit>("FindText").text(), "kept");
    // The search window goes first, because it writes its criteria through the same file system
    // when it is destroyed.
    search_.reset();
    form_.reset();  // before the file system it goes through
}

TEST_F(PowerSearchTest, CriteriaAreWrittenWhenTheWindowGoesAndOnlyOnceRead) {
    Start();
    common::IniFile ini(SettingsFile());
    // Only this key is stored, so the other values checked below must come from the window's
    // defaults.
    ini.WriteString("Search", "SearchText", "kept");
    // A window never shown keeps the saved criteria and writes the whole section with them.
    search_ =
        std::make_unique<TESearchForm>(form_->Documents(), form_->SearchArea(), form_->Context());
    // Destroying the window is what writes the criteria; hiding or closing it is not needed.
    search_.reset();
    // Had the window written its empty, never filled text field, the saved words would be lost
    // here.
    EXPECT_EQ(ini.ReadString("Search", "SearchText", ""), "kept");
    EXPECT_EQ(ini.ReadString("Search", "Category", ""), "*ALL*");
    EXPECT_EQ(ini.ReadString("Search", "SelectMode", ""), "0");
    EXPECT_EQ(ini.ReadString("Search", "CaseSensitive", ""), "0");
    EXPECT_EQ(ini.ReadString("Search", "IncludeSubs", ""), "0");

    // Opened this time, so the controls hold the criteria read from the file and what they show is
    // what gets written.
    OpenSearch();
    In<QLineEdit>("FindText").setText("new words");
    search_.reset();
    EXPECT_EQ(ini.ReadString("Search", "SearchText", ""), "new words");
    EXPECT_EQ(ini.ReadString("Search", "Category", ""), "*ALL*");
    EXPECT_EQ(ini.ReadString("Search", "SelectMode", ""), "0");
    EXPECT_EQ(ini.ReadString("Search", "IncludeSubs", ""), "0");
}

TEST_F(PowerSearchTest, CriteriaAreWrittenInOneReplaceOfTheSettingsFile) {
    fileio::FaultInjectionEnv env;
    fileEnv_ = &env;
    Start();
    OpenSearch();
    In<QLineEdit>("FindText").setText("new words");
    // Each replace of a file is counted by its one sync of the folder. The count is taken after
    // opening, so that only the writing is measured.
    const int replacesBefore = env.DirSyncs();
    search_.reset();
    // Five criteria are written, but together: a replace for each would give 5 here.
    EXPECT_EQ(env.DirSyncs() - replacesBefore, 1);
    EXPECT_EQ(common::IniFile(SettingsFile()).ReadString("Search", "SearchText", ""), "new words");
    form_->close();
    form_.reset();  // before the file system it goes through
}

TEST_F(PowerSearchTest, CategoryAndWordsChooseTheHits) {
    StoreSample();
    Start();
    OpenSearch();
    // All three texts hold "red", and the rows follow the order of the category list, with Work2
    // after Work\Sub.
    EXPECT_EQ(SearchFor("red", "*ALL*"),
              (std::vector<std::string>{"Work|Call", "Work\\Sub|Deep", "Work2|Other"}));
    EXPECT_EQ(search_->StatusText(), "3 Document(s) found.");
    // Neither the subcategory's document nor Work2's comes along.
    EXPECT_EQ(SearchFor("red", "Work"), std::vector<std::string>{"Work|Call"});
    EXPECT_EQ(SearchFor("red", "Work", true),
              (std::vector<std::string>{"Work|Call", "Work\\Sub|Deep"}));
    // With nothing stored the mode is the first one, exact phrase, and an empty phrase is found
    // nowhere.
    EXPECT_EQ(SearchFor("", "*ALL*"), std::vector<std::string>{});
    EXPECT_EQ(search_->StatusText(), "0 Document(s) found.");
    // The document name is searched too.
    EXPECT_EQ(SearchFor("plan", "Home"), std::vector<std::string>{"Home|Plan"});
    auto& list = In<QTreeWidget>("PZListView1");
    // Column 4 is the size of the text: "nothing here" has 12 characters, the name not counted.
    EXPECT_EQ(list.topLevelItem(0)->text(4), "12");
}

TEST_F(PowerSearchTest, NoNewOpeningPerSearchASpanOverNameAndTextAndSizeInCharacters) {
    fileio::FaultInjectionEnv env;
    fileEnv_ = &env;
    // Other holds "plan" only in its text and no "ahead", so the phrase must not hit it.
    StoreRecords({{"Home_Plan",
                   Dated("Plan", "Ahead: café\r\nnaïve", StartTime().date(), StartTime().date())},
                  {"Home_Other", Dated("Other", "plan", StartTime().date(), StartTime().date())}});
    Start();
    OpenSearch();
    In<QRadioButton>("SelectModeItem0").setChecked(true);  // exact phrase
    // Taken after start-up and after the search window has read its category list, so that only
    // the search itself is measured.
    const int before = env.OpensOf(DatabaseFile());
    // The phrase begins in the name and ends in the text.
    EXPECT_EQ(SearchFor("PLAN AHEAD", "*ALL*"), std::vector<std::string>{"Home|Plan"});
    // The file that start-up read is still the one on disk: the search reads it as it is open.
    EXPECT_EQ(env.OpensOf(DatabaseFile()) - before, 0);
    // 18 characters in 20 bytes: the accented letters count once, the line end twice.
    EXPECT_EQ(In<QTreeWidget>("PZListView1").topLevelItem(0)->text(4), "18");
    // The same phrase now fails in capitals and passes only as written in the name and the text.
    In<QCheckBox>("MatchCase").setChecked(true);
    EXPECT_EQ(SearchFor("PLAN AHEAD", "*ALL*"), std::vector<std::string>{});
    EXPECT_EQ(SearchFor("Plan Ahead", "*ALL*"), std::vector<std::string>{"Home|Plan"});
    search_.reset();
    form_->close();
    form_.reset();  // before the file system it goes through
}

TEST_F(PowerSearchTest, DateOptionsLimitTheHits) {
    StoreSample();
    Start();
    OpenSearch();
    In<QRadioButton>("DayRadio").click();  // chooses "created or modified" as well
    EXPECT_TRUE(In<QRadioButton>("CreateModifiedRadio").isChecked());
    EXPECT_TRUE(In<QSpinBox>("PrevDay").isEnabled());
    // Three days back reaches Call by its date of change, although it was created 40 days ago.
    // Deep is one day old, and Work2's document is out at 100.
    In<QSpinBox>("PrevDay").setValue(3);
    In<QComboBox>("SearchCategory").setEditText("*ALL*");
    EXPECT_EQ(SearchFor("red", "*ALL*"), (std::vector<std::string>{"Work|Call", "Work\\Sub|Deep"}));

    In<QRadioButton>("MonthRadio").click();
    In<QSpinBox>("PrevMonth").setValue(1);  // 30 days
    // Still the exact phrase mode: no document has "red blue" as one piece, though both words
    // occur.
    EXPECT_EQ(SearchFor("red blue", "*ALL*").size(), 0u);
    EXPECT_EQ(SearchFor("e", "*ALL*").size(), 4u);  // not Work2's, 100 days old

    In<QRadioButton>("BetweenRadio").click();
    // From 29 February to 5 March. Call, changed on 2 March, and Deep, of 4 March, lie inside.
    In<QDateEdit>("FromDate").setDate(StartTime().date().addDays(-5));
    In<QDateEdit>("ToDate").setDate(StartTime().date());
    // Strictly between: the 5-day-old and today's documents stay out.
    EXPECT_EQ(SearchFor("e", "*ALL*"), (std::vector<std::string>{"Work|Call", "Work\\Sub|Deep"}));

    In<QRadioButton>("AllFilesRadio").click();
    // Choosing all files switches the range fields off again, and Work2's old document is back
    // among the five hits.
    EXPECT_FALSE(In<QDateEdit>("FromDate").isEnabled());
    EXPECT_EQ(SearchFor("e", "*ALL*").size(), 5u);
}

// The records are tested on several threads: a date that is no number still stops the search
// with its message, and the count shown is of the rows listed.
TEST_F(PowerSearchTest, ADateThatIsNoNumberStopsTheSearchWithItsMessage) {
    StoreSample();
    // A header written out by hand with "yesterday" on its two date lines, where a number belongs.
    // Its text holds "red", so the words alone would let it through.
    StoreRecords({{"Work_Bad", common::EncodeDocumentRecord(
                                   "Bad\r\n\r\nyesterday\r\nyesterday\r\n0|\r\n0\r\n0", "red")}});
    Start();
    OpenSearch();
    // A date option is chosen, so that the dates take part in the search.
    In<QRadioButton>("DayRadio").click();
    In<QLineEdit>("FindText").setText("red");
    In<QComboBox>("SearchCategory").setEditText("*ALL*");
    try {
        // Called directly and not through the button, so that the exception reaches this test
        // without passing through Qt's signal code.
        search_->FindBtnClick();
        FAIL() << "searched past a date that is no number";
    } catch (const common::EConvertError& e) {
        EXPECT_EQ(std::string(e.what()), "'yesterday' is not a valid floating point value");
    }
    // How many rows were listed before the stop is not fixed, so the count is compared with the
    // rows really there.
    EXPECT_EQ(search_->StatusText(), QString::number(Hits().size()) + " Document(s) found.");
}

TEST_F(PowerSearchTest, OpeningAHitSavesTheOpenDocumentListsItsCategoryAndOpensIt) {
    StoreSample();
    WriteFile(TreeFile(), "Home\r\nWork\r\n");  // the tree has lost Work's subcategory
    Start();
    auto& memo = *Find<MemoEdit>("MemoPad");
    // The document open after the start is Home_Plan, in the tree's first category; its new text
    // is so far only in the editor.
    memo.SetText("changed plan");
    // Marks the text as changed, as typing would, so that there is something to save when another
    // document is opened.
    memo.SetModified(true);
    OpenSearch();
    SearchFor("deep", "*ALL*");
    auto& list = In<QTreeWidget>("PZListView1");
    list.setCurrentItem(list.topLevelItem(0));
    search_->LoadSelectedToMainScreen();

    // The tree file had no Sub under Work, so opening the hit must have added it. This path joins
    // its levels with an underscore, as the keys do.
    EXPECT_EQ(form_->CategoriesArea().GetCategoryPath(form_->CategoriesArea().SelectedCategory()),
              "Work_Sub");
    EXPECT_EQ(Shown(List().currentIndex().row()), "Deep");
    EXPECT_EQ(memo.Text(), "a red deep note");
    // The edit was stored under the old document's key before the editor took the new text, so
    // neither document got the other's.
    EXPECT_EQ(common::DecodeDocumentRecord(StoredValue("Home_Plan")).text, "changed plan");
}

}  // namespace
}  // namespace organizer_testing
