/*
 * Checks the round trip of the main window's settings: an INI text is written to disk, the form
 * starts from it, and the tests look at the widgets, at the form's settings record, or at the file
 * after a close or a SaveSettings(). The parameterised cases each cover one rule of loading, such
 * as a limit or a fallback. The later tests put a FaultInjectionEnv under the form to count file
 * operations or to make renames fail. Such an environment has to be installed before the form
 * starts and has to outlive it.
 */
#include <QAction>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <cstring>
#include <filesystem>
#include <functional>

#include "../fileio/fault_injection_env.h"
#include "common/ini_file.h"
#include "organizer/editor/memo_edit.h"
#include "organizer_fixture.h"

namespace organizer_testing {
namespace {

class MainSettingsTest : public OrganizerTest {
  protected:
    // All three files are written before Start(), because the form reads them while starting. The
    // tree gets the one category "Box" with one document in it, so that LastCategoryName=Box in a
    // settings text names a category that exists.
    void StartWithSettings(const std::string& ini) {
        WriteFile(SettingsFile(), ini);
        WriteFile(TreeFile(), "Box\r\n");
        StoreRecords({{"Box_Doc", Record("Doc")}});
        Start();
    }
    MemoEdit& Memo() const { return *Find<MemoEdit>("MemoPad"); }
    int ColumnWidth(int i) const { return List().header()->sectionSize(i); }
    // The size of the first pane is the position of the handle: a width for the horizontal
    // CategorySplitter, a height for the vertical DocumentSplitter.
    int SplitterPosition(const char* name) const { return Find<QSplitter>(name)->sizes()[0]; }
    bool Hidden(const char* name) const { return Find<QWidget>(name)->isHidden(); }
    bool Checked(const char* name) const { return Find<QAction>(name)->isChecked(); }
};

TEST_F(MainSettingsTest, WithoutSettingsFileEverythingTakesItsDefault) {
    StartWithSettings("");
    const MainSettings& s = form_->Settings();

    EXPECT_EQ(form_->size(), QSize(664, 407));
    // The spare column takes 90 pixels; the name column what its caption and "Default
    // Document" need, the date columns what a date with its time needs (the window-text tests
    // measure them), no less.
    EXPECT_EQ(ColumnWidth(4), 90);
    for (int i : {0, 1, 2, 3}) EXPECT_GE(ColumnWidth(i), 90) << "column " << i;
    EXPECT_EQ(SplitterPosition("CategorySplitter"), 200);
    EXPECT_EQ(SplitterPosition("DocumentSplitter"), 100);
    EXPECT_FALSE(Hidden("PlusGutter1"));
    EXPECT_TRUE(Find<QToolButton>("GutterBtn")->isChecked());
    EXPECT_FALSE(Hidden("ButtonPanel1"));
    EXPECT_TRUE(Checked("ShowHints1"));
    EXPECT_TRUE(platform::Application::Instance()->ShowHints());
    EXPECT_FALSE(Checked("AlwaysOnTop1"));
    EXPECT_FALSE(s.UseSounds);
    EXPECT_FALSE(Checked("ReminderAlarm1"));
    EXPECT_FALSE(Find<QTimer>("Timer1")->isActive());
    // The two default hot keys differ only in Ctrl: Alt+Shift+F9 for the first, Ctrl+Alt+Shift+F9
    // for the new document.
    EXPECT_TRUE(!s.CTRL && s.ALT && s.SHIFT && s.KEY == "F9");
    EXPECT_TRUE(s.NewDocCTRL && s.NewDocALT && s.NewDocSHIFT && s.NewDocKEY == "F9");
    EXPECT_EQ(Memo().font().family(), "Arial");
    EXPECT_EQ(Memo().font().pointSize(), 8);
    EXPECT_EQ(Memo().BackgroundColor(), QColor(255, 255, 255));
    EXPECT_EQ(Memo().TextColor(), QColor(0, 0, 0));
    EXPECT_EQ(Memo().HighlightBackColor(), QColor(255, 255, 0));
    EXPECT_EQ(s.HotSpotColor, 0xFF0000);
    EXPECT_EQ(s.TemplateColor, 255);
    // Showing the window writes the hints switch at once.
    EXPECT_EQ(ReadFile(SettingsFile()), "[Defaults]\nShowHints=1\n");
}

// Declared ahead because the two types need each other: LoadCase holds a function that takes the
// fixture, and the fixture derives from WithParamInterface<LoadCase>.
class LoadSettingsTest;

// One settings text and what must be true once the form has started from it. The name becomes part
// of the test's name, so it has to be unique and made of letters, digits or underscores.
struct LoadCase {
    const char* name;
    const char* ini;
    std::function<void(LoadSettingsTest&)> check;
};

// The checks are plain lambdas, not members of the fixture, so the protected helpers they call are
// made public here, and Form() hands out the protected form_.
class LoadSettingsTest : public MainSettingsTest, public ::testing::WithParamInterface<LoadCase> {
  public:
    using MainSettingsTest::Checked;
    using MainSettingsTest::ColumnWidth;
    using MainSettingsTest::Hidden;
    using MainSettingsTest::Memo;
    using MainSettingsTest::SplitterPosition;
    TForm1& Form() { return *form_; }
};

TEST_P(LoadSettingsTest, ValueIsApplied) {
    StartWithSettings(GetParam().ini);
    GetParam().check(*this);
}

// The table has to follow the full definition of LoadSettingsTest, since the lambdas call its
// members.
const LoadCase kLoadCases[] = {
    {"LongFontNamesAreCut", "[Fonts]\nName=ABCDEFGHIJKLMNOPQRSTUVWXYZ\nAltName=Courier New\n",
     [](LoadSettingsTest& t) {
         // Font names are cut to 20 characters: of the 26 letters, A to T remain. The cut name is
         // both kept in the settings and given to the editor.
         EXPECT_EQ(t.Form().Settings().Name, "ABCDEFGHIJKLMNOPQRST");
         EXPECT_EQ(t.Memo().font().family(), "ABCDEFGHIJKLMNOPQRST");
         EXPECT_EQ(t.Memo().AltFont().family(), "Courier New");
     }},
    {"NumbersReadInHexAndBadNumbersTakeTheDefault", "[Fonts]\nSize=0x0C\nAltSize=big\n",
     [](LoadSettingsTest& t) {
         // 0x0C is read as hexadecimal 12. "big" is no number, so the alternate font falls back to
         // size 8.
         EXPECT_EQ(t.Memo().font().pointSize(), 12);
         EXPECT_EQ(t.Memo().AltFont().pointSize(), 8);
     }},
    {"BothFontsShareTheFontColour", "[Fonts]\nFontColor=255\nWindowColor=0x00FF00\n",
     [](LoadSettingsTest& t) {
         // Colours are stored with red in the lowest byte: 255 is 0x0000FF and comes out as pure
         // red, not blue. Reading the number as a Qt RGB value would swap the two.
         EXPECT_EQ(t.Memo().TextColor(), QColor(255, 0, 0));
         EXPECT_EQ(t.Memo().BackgroundColor(), QColor(0, 255, 0));
     }},
    {"NarrowColumnsBecome16Pixels", "[ListView]\nColumn0=5\nColumn3=140\n",
     [](LoadSettingsTest& t) {
         // Column 0 asks for 5 pixels and is raised to the minimum of 16; 140 is above it and
         // stays.
         EXPECT_EQ(t.ColumnWidth(0), 16);
         EXPECT_EQ(t.ColumnWidth(3), 140);
     }},
    {"SplittersTakeTheirPositions", "[Splitters]\nCategory=250\nDocument=150\n",
     [](LoadSettingsTest& t) {
         EXPECT_EQ(t.SplitterPosition("CategorySplitter"), 250);
         EXPECT_EQ(t.SplitterPosition("DocumentSplitter"), 150);
     }},
    {"GutterAndButtonBarCanBeHidden", "[Defaults]\nGutter=0\nShowButtonBar=0\n",
     [](LoadSettingsTest& t) {
         EXPECT_TRUE(t.Hidden("PlusGutter1"));
         EXPECT_TRUE(t.Hidden("ButtonPanel1"));
     }},
    {"HintsOffStayOff", "[Defaults]\nShowHints=0\n",
     [](LoadSettingsTest& t) {
         EXPECT_FALSE(t.Checked("ShowHints1"));
         EXPECT_FALSE(platform::Application::Instance()->ShowHints());
     }},
    {"AlwaysOnTopIsSwitchedOn", "[Defaults]\nAlwaysOnTop=1\n",
     [](LoadSettingsTest& t) { EXPECT_TRUE(t.Checked("AlwaysOnTop1")); }},
    {"ReminderAlarmStartsTheTimer", "[Defaults]\nReminderAlarm=1\n",
     [](LoadSettingsTest& t) {
         EXPECT_TRUE(t.Checked("ReminderAlarm1"));
         EXPECT_TRUE(t.Form().findChild<QTimer*>("Timer1")->isActive());
     }},
    {"MaximizedWithoutWidthStaysNormal", "[WindowAttributes]\nMaximized=1\nWidth=0\n",
     [](LoadSettingsTest& t) {
         // A width of 0 counts as no stored bounds, so the maximised flag is ignored as well and
         // the window opens at its default size.
         EXPECT_FALSE(t.Form().isMaximized());
         EXPECT_EQ(t.Form().size(), QSize(664, 407));
     }},
    {"HotKeysAndSortOrder",
     "[HotKey]\nCTRL=1\nALT=0\nKEY=F12345\nNewDocKEY=F2\n[ListView]\nSortAscending=0\n"
     "SortColumn=9\n",
     [](LoadSettingsTest& t) {
         const MainSettings& s = t.Form().Settings();
         EXPECT_TRUE(s.CTRL);
         EXPECT_FALSE(s.ALT);
         // Key names are cut to four characters, so F12345 becomes F123, while the short F2 is
         // kept whole.
         EXPECT_EQ(s.KEY, "F123");
         EXPECT_EQ(s.NewDocKEY, "F2");
         EXPECT_FALSE(s.SortAscending);
         // A column the list does not have sorts by its last one.
         EXPECT_EQ(s.SortColumn, 4);
     }},
    {"SectionAndKeyNamesIgnoreCase", "[fonts]\nSIZE=10\n[LISTVIEW]\ncolumn1=50\n",
     [](LoadSettingsTest& t) {
         EXPECT_EQ(t.Memo().font().pointSize(), 10);
         EXPECT_EQ(t.ColumnWidth(1), 50);
     }},
};

// The generator replaces the default numeric suffixes, so a failing case is reported by its own
// name.
INSTANTIATE_TEST_SUITE_P(Settings, LoadSettingsTest, ::testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every key the window owns, with values other than the defaults, in the order of writing.
const char* const kFullSettings =
    "[Fonts]\nName=Courier\nSize=11\nAltName=Times\nAltSize=13\nWindowColor=15790320\n"
    "HotSpotColor=32768\nFontColor=128\nTemplateColor=8388608\nPhoneColor=65280\n"
    "HighlightText=16777215\nHighlightBack=255\n"
    "[HotKey]\nCTRL=1\nALT=0\nSHIFT=0\nKEY=F5\nNewDocCTRL=0\nNewDocALT=0\nNewDocSHIFT=1\n"
    "NewDocKEY=F6\nAutoGenDocName=1\n"
    "[Defaults]\nAlwaysOnTop=1\nShowHints=0\nUseSounds=1\nReminderAlarm=1\nShowButtonBar=0\n"
    "Gutter=0\nLastCategoryName=Box\n"
    "[ListView]\nSortAscending=0\nSortColumn=2\nColumn0=120\nColumn1=30\nColumn2=75\n"
    "Column3=60\nColumn4=16\n"
    "[Splitters]\nCategory=180\nDocument=140\n"
    "[WindowAttributes]\nMaximized=0\nTop=40\nLeft=30\nWidth=600\nHeight=450\n";

TEST_F(MainSettingsTest, ClosingWritesBackWhatWasRead) {
    StartWithSettings(kFullSettings);
    // QRect takes left before top, the reverse of the order in the file: Left=30 and Top=40 give
    // (30, 40).
    EXPECT_EQ(form_->geometry(), QRect(30, 40, 600, 450));

    ASSERT_TRUE(form_->close());

    // The comparison is byte for byte, so the values in kFullSettings must survive loading
    // unchanged. Column4=16, for example, sits exactly on the minimum width; a smaller number
    // would be written back as 16 and fail here.
    EXPECT_EQ(ReadFile(SettingsFile()), kFullSettings);
}

TEST_F(MainSettingsTest, SaveSettingsWritesSectionsAndKeysInItsOrder) {
    StartWithSettings(kFullSettings);
    // With the file gone, the save cannot lean on existing lines and has to produce each section
    // and key from memory, in its own order.
    std::filesystem::remove(SettingsFile());

    form_->SaveSettings();

    // A new file has a blank line before each section after the first.
    std::string expected = kFullSettings;
    // The first section opens the text with no line end before it, so it is not matched. If a
    // match is at 10, the insertion moves it to 11, at becomes 11 and the search resumes at 14,
    // past the bracket at 12. Resuming at 10 would find the same section again and never end.
    for (std::size_t at = expected.find("\n[", 0); at != std::string::npos;
         at = expected.find("\n[", at + 3)) {
        expected.insert(at, "\n");
        at += 1;
    }
    EXPECT_EQ(ReadFile(SettingsFile()), expected);
}

TEST_F(MainSettingsTest, PositionOffEveryScreenIsBroughtOntoOne) {
    StartWithSettings("[WindowAttributes]\nLeft=5000\nTop=-3000\nWidth=700\nHeight=9000\n");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The width is expected to stay 700 below, which is possible only on a screen at least that
    // wide.
    ASSERT_GE(screen.width(), 700);

    EXPECT_TRUE(screen.contains(form_->geometry()))
        << form_->geometry().x() << "," << form_->geometry().y();
    EXPECT_EQ(form_->width(), 700);
    // Only a dimension that does not fit is reduced: 9000 shrinks to the available height, while
    // 700 is kept and the window is merely moved.
    EXPECT_EQ(form_->height(), screen.height());
}

TEST_F(MainSettingsTest, MaximisedWindowSavesItsNormalBounds) {
    StartWithSettings("[WindowAttributes]\nMaximized=1\nTop=20\nLeft=10\nWidth=700\nHeight=500\n");
    EXPECT_TRUE(form_->isMaximized());

    ASSERT_TRUE(form_->close());

    // Searching for the whole block proves that the bounds written are the normal ones read at
    // start, not the size of the maximised window.
    EXPECT_NE(
        ReadFile(SettingsFile())
            .find("[WindowAttributes]\nMaximized=1\nTop=20\nLeft=10\nWidth=700\nHeight=500\n"),
        std::string::npos)
        << ReadFile(SettingsFile());
}

TEST_F(MainSettingsTest, NoSelectedCategoryWritesAnEmptyLastCategory) {
    StartWithSettings("[Defaults]\nLastCategoryName=Box\n");
    Tree().setCurrentItem(nullptr);

    ASSERT_TRUE(form_->close());

    // The line end directly after the equals sign makes this match an empty value only; a leftover
    // "Box" would not pass.
    EXPECT_NE(ReadFile(SettingsFile()).find("LastCategoryName=\n"), std::string::npos);
}

TEST_F(MainSettingsTest, ClosingReplacesTheSettingsFileOnceAndKeepsWhatOthersWroteMeanwhile) {
    // The environment is local to the test body, but form_ belongs to the fixture and would
    // outlive it. That is why the form is reset by hand at the end.
    fileio::FaultInjectionEnv env;
    fileEnv_ = &env;
    StartWithSettings(kFullSettings);
    // The floater writes its own section while the organizer runs.
    common::IniFile(SettingsFile()).WriteString("Popup", "Left", "77");
    // Settings() gives access to the form's own record, so these changes stay in memory until the
    // save.
    form_->Settings().SortColumn = 3;
    form_->Settings().SortAscending = true;
    form_->Settings().UseSounds = true;
    // Taken after the start and the Popup write, so that only the save itself is counted. A save
    // that replaced the file once per section or key would raise the difference above 1.
    const int replacesBefore = env.DirSyncs();

    form_->SaveSettings();

    EXPECT_EQ(env.DirSyncs() - replacesBefore, 1);
    const common::IniFile ini(SettingsFile());
    // The form read the file before this key existed. The save therefore has to merge its keys
    // into what the file holds now, not write back what it saw at start.
    EXPECT_EQ(ini.ReadString("Popup", "Left", ""), "77");
    EXPECT_EQ(ini.ReadInteger("ListView", "SortColumn", 0), 3);
    EXPECT_TRUE(ini.ReadBool("Defaults", "UseSounds", false));
    form_.reset();  // before the file system it goes through
}

// Every key of the window and the options comes from one read of the file at start (the
// hint switch is off, so showing the window writes nothing).
TEST_F(MainSettingsTest, StartingReadsTheSettingsFileOnce) {
    fileio::FaultInjectionEnv env;
    fileEnv_ = &env;
    StartWithSettings(std::string(kFullSettings) +
                      "[EMail]\nServer=mail.example.org\n[RAS]\nUseRAS=1\nService=Office\n");

    EXPECT_EQ(env.OpensOf(SettingsFile()), 1);
    EXPECT_EQ(form_->Settings().SortColumn, 2);
    // The mail and RAS keys belong to the options, yet they must come from the same single open as
    // the window's keys.
    EXPECT_EQ(form_->Settings().EMailServer, "mail.example.org");
    EXPECT_EQ(form_->Settings().RASService, "Office");
    EXPECT_EQ(ColumnWidth(4), 16);
    EXPECT_EQ(Tree().currentItem()->text(0), "Box");
    form_.reset();  // before the file system it goes through
}

// A key in two rows would be read twice and written twice with different values; the names
// compare as the file compares them.
TEST(MainSettingRowsTest, EveryKeyOfTheWindowAndTheOptionsHasOneRow) {
    std::vector<const SettingRow*> rows;
    // The rows of both tables go into one list, so a key that appears once in each table is caught
    // too, not just a repeat within one.
    for (const auto* table : {&MainSettingRows(), &OptionSettingRows()}) {
        for (const SettingRow& row : *table) rows.push_back(&row);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            // Both names must match for a clash; the same key name under two different sections is
            // allowed. Starting j at i + 1 compares each pair once and no row with itself.
            EXPECT_FALSE(common::SameIniName(rows[i]->section, rows[j]->section) &&
                         common::SameIniName(rows[i]->key, rows[j]->key))
                << rows[i]->section << " " << rows[i]->key;
        }
    }
}

// A settings file or a tree file that cannot be replaced is reported and stays as it was,
// without a temporary file left beside it.
TEST_F(MainSettingsTest, FailedWritesOfSettingsAndTreeLeaveBothFilesAsTheyWere) {
    fileio::FaultInjectionEnv env;
    fileEnv_ = &env;
    StartWithSettings(kFullSettings);
    // Gives the save a value that differs from the file, so an unchanged file afterwards shows
    // that nothing was written.
    form_->Settings().SortColumn = 3;
    const std::string settingsBefore = ReadFile(SettingsFile());
    const std::string treeBefore = ReadFile(TreeFile());
    // Switched on only after the start and the two snapshots, so the failure hits just the close.
    env.FailRenames(true);
    // The tree file's step fails, and the settings written last in every case fail too: one
    // box says both.
    messages_.ExpectError("Cannot write file " + TreeFile() + ": " + std::strerror(EIO) +
                          "\nUnable to write to " + SettingsFile() + ": " + std::strerror(EIO));
    // A failed save keeps the window open: FormClose() has to return false.
    EXPECT_FALSE(form_->FormClose());
    env.FailRenames(false);
    EXPECT_EQ(ReadFile(SettingsFile()), settingsBefore);
    EXPECT_EQ(ReadFile(TreeFile()), treeBefore);
    for (const auto& entry : std::filesystem::directory_iterator(dir_.File("config"))) {
        EXPECT_EQ(entry.path().filename(), "CV.INI");
    }
    // The data folder may hold other files, so only names that begin with a dot, as temporary
    // files here do, count as leftovers. In the config folder anything but CV.INI does.
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder())) {
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
    }
    // Renames work again, so this close can save. The form is then released while env still
    // exists.
    form_->close();
    form_.reset();
}

}  // namespace
}  // namespace organizer_testing
