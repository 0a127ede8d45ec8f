// The document list, opening and saving documents, and the document commands of the main
// window, driven as the user drives them: clicks, keys and the name dialog.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "../../fileio/fault_injection_env.h"
#include "../organizer_fixture.h"
#include "common/document_key.h"
#include "fileio/file_path.h"
#include "organizer/documents/doc_name_form.h"
#include "organizer/documents/document_list.h"
#include "organizer/documents/save_as_name.h"
#include "organizer/editor/memo_edit.h"

namespace organizer_testing {
namespace {

using platform::Answer;
using platform::BoxKind;

class DocumentsTest : public OrganizerTest {
  protected:
    MemoEdit& Memo() const { return *Find<MemoEdit>("MemoPad"); }
    std::string Cell(int row, int column) const { return Rows().Cell(row, column); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (int row = 0; row < RowCount(); ++row) {
            names.push_back(Cell(row, kNameColumn));
        }
        return names;
    }
    int RowOf(const std::string& name) const {
        for (int row = 0; row < RowCount(); ++row) {
            if (Cell(row, kNameColumn) == name) return row;
        }
        return -1;
    }

    // Starts over a tree with the category Work and the given documents in it.
    TForm1& StartWith(const std::vector<std::pair<std::string, std::string>>& records) {
        WriteFile(TreeFile(), "Work\r\n Projects\r\n");
        StoreRecords(records);
        WriteFile(SettingsFile(), "[Defaults]\r\nLastCategoryName=Work\r\n");
        Start();
        form_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form_.get()));
        return *form_;
    }

    // Lets the queued reactions to a selection change run.
    static void Settle() {
        for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    }

    void ClickRow(int row) {
        QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, RowCenter(row));
        Settle();
    }
    void CtrlClickRow(int row) {
        QTest::mouseClick(List().viewport(), Qt::LeftButton, Qt::ControlModifier, RowCenter(row));
        Settle();
    }
    // Puts the focus in the editor and types, as the user does.
    void TypeInEditor(const QString& text) {
        // The focus goes to a widget of the active window only, and a loaded machine can be
        // slow to make the window active again after a dialog.
        Memo().window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Memo().window()));
        Memo().setFocus();
        ASSERT_TRUE(QTest::qWaitFor([this] { return Memo().hasFocus(); }, 5000));
        QTest::keyClicks(&Memo(), text);
    }

    // What the name dialog does once it is up: run by the dialog's own event loop.
    // What the name dialog does once it is up. Polled, since the database work before the
    // dialog lets timers run before the dialog is shown.
    void WhenNameDialogShows(std::function<void(TDocNameForm&)> act, int triesLeft = 300) {
        QTimer::singleShot(10, [act, triesLeft, this] {
            auto* dialog = qobject_cast<TDocNameForm*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                if (triesLeft > 0) {
                    WhenNameDialogShows(act, triesLeft - 1);
                } else {
                    ADD_FAILURE() << "the name dialog is not shown";
                }
                return;
            }
            ++nameDialogs_;
            lastDialogCaption_ = dialog->windowTitle().toStdString();
            act(*dialog);
        });
    }
    void TypeName(const std::string& name) {
        WhenNameDialogShows([name](TDocNameForm& dialog) {
            dialog.Edit1->clear();
            QTest::keyClicks(dialog.Edit1, QString::fromStdString(name));
            QTest::keyClick(dialog.Edit1, Qt::Key_Return);
        });
    }

    common::DocumentRecord StoredRecord(const std::string& key) {
        return common::DecodeDocumentRecord(StoredValue(key));
    }
    std::vector<std::string> StoredHeader(const std::string& key) {
        return common::SplitHeaderLines(StoredRecord(key).header);
    }
    static std::string ValueText(const QDateTime& time) {
        return common::DateTimeToValueText(common::FromQDateTime(time));
    }

    int nameDialogs_ = 0;
    std::string lastDialogCaption_;
};

// ---- The list

// Rows hold values and show them in the user's format; a missing date shows a blank, a
// missing reminder nothing.
TEST(DocumentListTest, RowsShowTheirValuesAndMissingCellsAreEmpty) {
    const common::DateTimeTextFormat shown(QLocale(QLocale::English, QLocale::UnitedStates));
    DocumentListModel view(shown);
    const common::DateTime noon = common::EncodeDateTime({2024, 1, 2, 10, 0, 0, 0});
    view.AddRow({"Work_Note", "Note", std::nullopt, noon, std::nullopt, 3});
    EXPECT_EQ(GetListColumn(view, -1, 0), "");
    EXPECT_EQ(GetListColumn(view, 1, 0), "");
    EXPECT_EQ(GetListColumn(view, 0, 4), "");
    EXPECT_EQ(view.Row(1), nullptr);
    EXPECT_EQ(view.RowText(0), "Note\t\t1/2/2024 10:00:00 AM\t \t");
    const int id = view.RowId(0);

    DocumentRow changed = *view.Row(0);
    changed.reminder = common::EncodeDateTime({2024, 1, 3, 0, 0, 0, 0});
    changed.created = common::EncodeDateTime({2023, 12, 31, 0, 0, 0, 0});
    view.SetRow(0, changed);
    EXPECT_EQ(view.RowText(0), "Note\t1/3/2024 12:00:00 AM\t1/2/2024 10:00:00 AM\t12/31/2023\t");
    EXPECT_EQ(view.Row(0)->key, "Work_Note");
    EXPECT_EQ(view.Row(0)->imageIndex, 3);
    EXPECT_EQ(view.RowId(0), id);
}

TEST_F(DocumentsTest, ListingShowsOnlyTheCategorysOwnDocuments) {
    StartWith({{"Work_A", Record("A", "a")},
               {"Work_Projects_B", Record("B")},
               {"WORK_c", Record("c")},
               {"Workshop_D", Record("D")}});
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "c"}));
    // The first row is open.
    EXPECT_EQ(ListState().SelectedCount(), 1);
    EXPECT_EQ(Memo().Text(), "a");
    EXPECT_TRUE(Memo().isEnabled());

    // Listed again, the rows go into the list as one insertion, not one by one: a category
    // of many documents costs the views one update.
    QSignalSpy inserted(&Rows(), &QAbstractItemModel::rowsInserted);
    form_->DocumentsArea().TreeView1aClick();
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "c"}));
}

struct SortCase {
    const char* name;
    int column;
    bool ascending;
    std::vector<std::string> order;
};

class SortTest : public DocumentsTest, public ::testing::WithParamInterface<SortCase> {};

// Names sort by their letters without regard to case; dates by their values, a missing
// reminder counting as the smallest.
TEST_P(SortTest, RowsComeInTheOrderOfTheColumn) {
    const QDateTime base = StartTime();
    auto record = [&](const std::string& name, int modifiedDays, std::optional<int> reminderDays) {
        common::DocumentHeader header;
        header.name = name;
        header.modified = common::FromQDateTime(base.addDays(modifiedDays));
        header.created = common::FromQDateTime(base.addDays(-10));
        if (reminderDays) header.reminder = common::FromQDateTime(base.addDays(*reminderDays));
        header.topLine = 0;
        return common::EncodeDocumentRecord(common::BuildHeaderText(header), name);
    };
    WriteFile(SettingsFile(), "[ListView]\r\nSortColumn=" + std::to_string(GetParam().column) +
                                  "\r\nSortAscending=" + (GetParam().ascending ? "1" : "0") +
                                  "\r\n[Defaults]\r\nLastCategoryName=Work\r\n");
    WriteFile(TreeFile(), "Work\r\n");
    StoreRecords({{"Work_cherry", record("cherry", -1, 3)},
                  {"Work_Banana", record("Banana", -3, std::nullopt)},
                  {"Work_apple", record("apple", -2, 1)}});
    Start();
    EXPECT_EQ(Names(), GetParam().order);
    // The first row in sorted order is the open one.
    EXPECT_EQ(Memo().Text(), GetParam().order.front());
}

INSTANTIATE_TEST_SUITE_P(
    Columns, SortTest,
    ::testing::Values(SortCase{"NameUp", 0, true, {"apple", "Banana", "cherry"}},
                      SortCase{"NameDown", 0, false, {"cherry", "Banana", "apple"}},
                      SortCase{"ReminderUp", 1, true, {"Banana", "apple", "cherry"}},
                      SortCase{"ModifiedDown", 2, false, {"cherry", "apple", "Banana"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Records as stored from outside: the date lines as given, equal, empty or no number.
class StoredDatesSortTest : public DocumentsTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(StoredDatesSortTest, DatesThatAreMissingOrNoNumberSortAsZero) {
    auto record = [](const std::string& name, const std::string& reminder,
                     const std::string& modified, const std::string& created) {
        return common::EncodeDocumentRecord(
            name + "\r\n" + reminder + "\r\n" + modified + "\r\n" + created + "\r\n0|\r\n\r\n\r\n",
            name);
    };
    WriteFile(SettingsFile(), "[ListView]\r\nSortColumn=" + std::to_string(GetParam().column) +
                                  "\r\nSortAscending=" + (GetParam().ascending ? "1" : "0") +
                                  "\r\n[Defaults]\r\nLastCategoryName=Work\r\n");
    WriteFile(TreeFile(), "Work\r\n");
    StoreRecords({{"Work_alpha", record("alpha", "", "45000.5", "45000.5")},
                  {"Work_beta", record("beta", "garbage", "not a date", "")},
                  {"Work_gamma", record("gamma", "45100", "45000,5", "44000")},
                  {"Work_delta", record("delta", " ", "", "45000.5")},
                  {"Work_epsilon", record("epsilon", "45100", "44999.25", "1e400")}});
    Start();
    EXPECT_EQ(Names(), GetParam().order);
    EXPECT_EQ(Memo().Text(), GetParam().order.front());
    // What does not read as a date shows as no date.
    EXPECT_EQ(Cell(RowOf("beta"), kReminderColumn), "");
    EXPECT_EQ(Cell(RowOf("beta"), kModifiedColumn), " ");
    EXPECT_EQ(Cell(RowOf("epsilon"), kCreatedColumn), " ");
    EXPECT_EQ(Cell(RowOf("gamma"), kModifiedColumn), Cell(RowOf("alpha"), kModifiedColumn));
}

INSTANTIATE_TEST_SUITE_P(
    Columns, StoredDatesSortTest,
    ::testing::Values(
        SortCase{"ReminderUp", 1, true, {"alpha", "beta", "delta", "epsilon", "gamma"}},
        SortCase{"ReminderDown", 1, false, {"epsilon", "gamma", "alpha", "beta", "delta"}},
        SortCase{"ModifiedUp", 2, true, {"beta", "delta", "epsilon", "alpha", "gamma"}},
        SortCase{"ModifiedDown", 2, false, {"alpha", "gamma", "epsilon", "beta", "delta"}},
        SortCase{"CreatedUp", 3, true, {"beta", "epsilon", "gamma", "alpha", "delta"}},
        SortCase{"CreatedDown", 3, false, {"alpha", "delta", "gamma", "beta", "epsilon"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The header takes the dates as the list shows them: what lies below the shown second of a
// stored date is not kept, as the list never showed it.
TEST_F(DocumentsTest, SavedDatesAreTheShownValuesOfTheRow) {
    const common::DateTime created = 45000.123456789;
    common::DocumentHeader header;
    header.name = "Note";
    header.modified = header.created = created;
    header.reminder = created + 10;
    header.topLine = 0;
    StartWith(
        {{"Work_Note", common::EncodeDocumentRecord(common::BuildHeaderText(header), "text")}});
    TypeInEditor("more ");
    Find<QToolButton>("SaveBtn")->click();
    const common::DateTimeTextFormat shown(locale_);
    const std::vector<std::string> lines = StoredHeader("Work_Note");
    EXPECT_EQ(lines[common::kHeaderCreated], common::DateTimeToValueText(shown.Shown(created)));
    EXPECT_NE(lines[common::kHeaderCreated], common::DateTimeToValueText(created));
    EXPECT_EQ(lines[common::kHeaderReminder],
              common::DateTimeToValueText(shown.Shown(created + 10)));
    EXPECT_EQ(lines[common::kHeaderModified],
              common::DateTimeToValueText(common::FromQDateTime(StartTime())));
}

TEST_F(DocumentsTest, HeaderClicksTurnTheSortColumnRoundAndKeepTheDirectionForAnother) {
    StartWith({{"Work_b", Record("b")}, {"Work_A", Record("A")}, {"Work_c", Record("c")}});
    QHeaderView& header = *List().header();
    auto click = [&](int column) {
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {},
                          QPoint(header.sectionViewportPosition(column) + 5, header.height() / 2));
    };
    ClickRow(RowOf("b"));
    click(0);  // the sort column: descending now
    EXPECT_EQ(Names(), (std::vector<std::string>{"c", "b", "A"}));
    EXPECT_FALSE(form_->Settings().SortAscending);
    // The open document's row stays the selected one.
    EXPECT_EQ(ListState().SelectedCount(), 1);
    EXPECT_EQ(SelectedShown().front(), "b");
    click(3);  // another column: still descending
    EXPECT_EQ(form_->Settings().SortColumn, 3);
    EXPECT_FALSE(form_->Settings().SortAscending);
    click(3);
    EXPECT_TRUE(form_->Settings().SortAscending);
    ASSERT_TRUE(form_->close());
    const std::string ini = ReadFile(SettingsFile());
    EXPECT_NE(ini.find("SortColumn=3"), std::string::npos);
    EXPECT_NE(ini.find("SortAscending=1"), std::string::npos);
}

// ---- Opening and saving

enum class Trigger {
    kSaveButton,
    kOtherRowClicked,
    kAppDeactivated,
    kNewDocument,
    kRebuild,
    kClose
};

class SaveTriggerTest : public DocumentsTest, public ::testing::WithParamInterface<Trigger> {};

// Typed text is stored under the document it was typed in, with the time of the save as its
// last change, whichever event saves it; the other documents stay as they were.
TEST_P(SaveTriggerTest, TypedTextIsSavedUnderItsOwnKey) {
    StartWith({{"Work_First", Record("First", "one")}, {"Work_Second", Record("Second", "two")}});
    ASSERT_EQ(Memo().Text(), "one");
    const std::string secondBefore = StoredValue("Work_Second");
    TypeInEditor("new ");
    clock_.Advance(std::chrono::minutes(5));
    const QDateTime saveTime = clock_.Now();

    switch (GetParam()) {
        case Trigger::kSaveButton:
            Find<QToolButton>("SaveBtn")->click();
            break;
        case Trigger::kOtherRowClicked:
            ClickRow(RowOf("Second"));
            EXPECT_EQ(Memo().Text(), "two");
            break;
        case Trigger::kAppDeactivated:
            emit qApp->applicationStateChanged(Qt::ApplicationInactive);
            break;
        case Trigger::kNewDocument:
            TypeName("Third");
            form_->DocumentsArea().NewDocumentClick();
            EXPECT_EQ(nameDialogs_, 1);
            break;
        case Trigger::kRebuild:
            form_->CategoriesArea().BuildTree();
            break;
        case Trigger::kClose:
            ASSERT_TRUE(form_->close());
            break;
    }

    EXPECT_EQ(StoredRecord("Work_First").text, "new one");
    auto header = StoredHeader("Work_First");
    EXPECT_EQ(header[common::kHeaderModified], ValueText(saveTime));
    EXPECT_EQ(header[common::kHeaderCreated], ValueText(StartTime().addDays(-1)));
    EXPECT_EQ(StoredValue("Work_Second"), secondBefore);
    if (GetParam() != Trigger::kClose && GetParam() != Trigger::kRebuild) {
        EXPECT_FALSE(Memo().Modified());
        EXPECT_EQ(Cell(RowOf("First"), kModifiedColumn),
                  common::DateTimeTextFormat(QLocale(QLocale::English, QLocale::UnitedStates))
                      .Format(common::FromQDateTime(saveTime)));
    }
}

INSTANTIATE_TEST_SUITE_P(Triggers, SaveTriggerTest,
                         ::testing::Values(Trigger::kSaveButton, Trigger::kOtherRowClicked,
                                           Trigger::kAppDeactivated, Trigger::kNewDocument,
                                           Trigger::kRebuild, Trigger::kClose));

TEST_F(DocumentsTest, UnchangedDocumentIsNotWrittenWhenLeft) {
    StartWith({{"Work_First", Record("First", "one")}, {"Work_Second", Record("Second", "two")}});
    const std::string before = StoredValue("Work_First");
    Memo().setFocus();
    ClickRow(RowOf("Second"));
    EXPECT_EQ(StoredValue("Work_First"), before);
    EXPECT_EQ(form_->StatusText(), "");
    EXPECT_FALSE(Find<QToolButton>("SaveBtn")->isEnabled());
}

// Save is there exactly while the open document holds an unsaved edit: not for an empty
// category, not for a new document that has just been stored, not after a load.
TEST_F(DocumentsTest, SaveIsEnabledOnlyWhileTheOpenDocumentHoldsAnEdit) {
    WriteFile(TreeFile(), "Work\r\nHome\r\n");
    StoreRecords({{"Home_h", Record("h", "home")}});
    WriteFile(SettingsFile(), "[Defaults]\r\nLastCategoryName=Work\r\n");
    Start();
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    auto* button = Find<QToolButton>("SaveBtn");
    auto* item = Find<QAction>("Save1");
    auto saveOffered = [&] {
        EXPECT_EQ(button->isEnabled(), item->isEnabled());
        return button->isEnabled();
    };
    EXPECT_FALSE(saveOffered());

    TypeName("Fresh");
    Find<QToolButton>("NewDocumentBtn")->click();
    ASSERT_EQ(Names(), std::vector<std::string>{"Fresh"});
    EXPECT_FALSE(saveOffered());
    // The user is back in the window once the name dialog has gone.
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    TypeInEditor("typed");
    EXPECT_TRUE(saveOffered());
    button->click();
    EXPECT_FALSE(saveOffered());

    TypeInEditor(" more");
    QTest::mouseClick(Tree().viewport(), Qt::LeftButton, {},
                      Tree().visualItemRect(Tree().topLevelItem(1)).center());
    Settle();
    EXPECT_EQ(Memo().Text(), "home");
    EXPECT_FALSE(saveOffered());
}

TEST_F(DocumentsTest, KeyboardInTheListOpensTheDocumentItLeadsTo) {
    StartWith({{"Work_a", Record("a", "text a")}, {"Work_b", Record("b", "text b")}});
    List().setFocus();
    QTest::keyClick(&List(), Qt::Key_Down);
    Settle();
    EXPECT_EQ(Memo().Text(), "text b");
    QTest::keyClick(&List(), Qt::Key_Home);
    Settle();
    EXPECT_EQ(Memo().Text(), "text a");
}

TEST_F(DocumentsTest, SeveralSelectedRowsEmptyAndDisableTheEditor) {
    StartWith({{"Work_a", Record("a", "text a")}, {"Work_b", Record("b", "text b")}});
    CtrlClickRow(1);
    EXPECT_EQ(ListState().SelectedCount(), 2);
    EXPECT_EQ(Memo().Text(), "");
    EXPECT_FALSE(Memo().isEnabled());
    CtrlClickRow(0);  // b alone is left selected
    EXPECT_EQ(Memo().Text(), "text b");
    EXPECT_TRUE(Memo().isEnabled());
}

// A record stored from outside the editor has a 7-line header with empty positions.
TEST_F(DocumentsTest, SevenLineHeaderOpensAtTheStart) {
    common::DocumentHeader header;
    header.name = "Dropped";
    header.modified = header.created = common::FromQDateTime(StartTime());
    header.imageIndex = -1;
    std::string text;
    for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\r\n";
    StartWith(
        {{"Work_Dropped", common::EncodeDocumentRecord(common::BuildHeaderText(header), text)}});
    ASSERT_EQ(common::SplitHeaderLines(StoredRecord("Work_Dropped").header).size(), 7u);
    EXPECT_EQ(Memo().CaretDisplayLine(), 0);
    EXPECT_EQ(Memo().CaretColumn(), 0);
    EXPECT_EQ(Memo().TopDisplayLine(), 0);
    EXPECT_EQ(Memo().Bookmarks(), common::Bookmarks{});
}

// Positions are display lines: with a narrow editor a long paragraph wraps, and the caret,
// the top line and the bookmarks come back on the same display lines.
TEST_F(DocumentsTest, CaretTopLineAndBookmarksComeBackAfterSwitchingAwayAndBack) {
    std::string text;
    for (int i = 0; i < 40; ++i) {
        text += "paragraph " + std::to_string(i);
        if (i % 3 == 0) {
            for (int word = 0; word < 30; ++word) text += " wrapping";
        }
        text += "\r\n";
    }
    StartWith({{"Work_Long", Record("Long", text)}, {"Work_Other", Record("Other", "x")}});
    form_->resize(500, 400);
    Settle();
    MemoEdit& memo = Memo();
    memo.setFocus();
    // Wrapping happened: display lines outnumber paragraphs.
    memo.SetCaretDisplayLine(1000);
    EXPECT_GT(memo.CaretDisplayLine(), 45);
    memo.SetCaretDisplayLine(33);
    memo.SetCaretColumn(4);
    memo.insertPlainText(QString(QChar(0x02)));  // a style code counts as a character
    memo.ToggleBookmark(3, 0);
    memo.ToggleBookmark(25, 5);
    const int line = memo.CaretDisplayLine();
    const int column = memo.CaretColumn();
    const int top = memo.TopDisplayLine();
    EXPECT_EQ(line, 33);
    EXPECT_EQ(column, 5);
    EXPECT_GT(top, 0);

    ClickRow(RowOf("Other"));
    EXPECT_EQ(memo.Text(), "x");
    auto header = StoredHeader("Work_Long");
    EXPECT_EQ(header[common::kHeaderCaretLine], std::to_string(line));
    EXPECT_EQ(header[common::kHeaderCaretColumn], std::to_string(column));
    EXPECT_EQ(header[common::kHeaderBookmarks], "3:0,25:5,");

    ClickRow(RowOf("Long"));
    EXPECT_EQ(memo.CaretDisplayLine(), line);
    EXPECT_EQ(memo.CaretColumn(), column);
    EXPECT_EQ(memo.TopDisplayLine(), top);
    EXPECT_EQ(memo.Bookmarks()[0], 3);
    EXPECT_EQ(memo.Bookmarks()[5], 25);
    // The positions are real editor positions, not only values held back.
    memo.SetCaretDisplayLine(0);
    EXPECT_FALSE(memo.PositionsPending());
    memo.SetCaretDisplayLine(line);
    memo.SetCaretColumn(column);
    EXPECT_EQ(memo.CaretDisplayLine(), line);
    EXPECT_EQ(memo.CaretColumn(), column);
}

// ---- New, rename, delete

struct FreeNameCase {
    const char* name;
    std::vector<std::string> present;
    std::string typed;
    std::string made;
};

class FreeNameTest : public DocumentsTest, public ::testing::WithParamInterface<FreeNameCase> {};

TEST_P(FreeNameTest, NewDocumentGetsTheFirstFreeName) {
    std::vector<std::pair<std::string, std::string>> records;
    for (const std::string& name : GetParam().present) {
        records.push_back({"Work_" + name, Record(name, "old " + name)});
    }
    StartWith(records);
    clock_.Advance(std::chrono::seconds(30));
    TypeName(GetParam().typed);
    form_->DocumentsArea().NewDocumentClick();
    EXPECT_EQ(lastDialogCaption_, "Document Name");

    const std::string key = "Work_" + GetParam().made;
    auto record = StoredRecord(key);
    EXPECT_EQ(record.text, "");
    auto header = common::SplitHeaderLines(record.header);
    EXPECT_EQ(header[common::kHeaderName], GetParam().made);
    EXPECT_EQ(header[common::kHeaderReminder], "");
    EXPECT_EQ(header[common::kHeaderModified], ValueText(clock_.Now()));
    EXPECT_EQ(header[common::kHeaderCreated], ValueText(clock_.Now()));
    // The new row is the one selected and open, the others are untouched.
    ASSERT_EQ(ListState().SelectedCount(), 1);
    EXPECT_EQ(SelectedShown().front().toStdString(), GetParam().made);
    EXPECT_EQ(Memo().Text(), "");
    EXPECT_TRUE(Memo().isEnabled());
    EXPECT_EQ(StoredKeys().size(), GetParam().present.size() + 1);
    for (const std::string& name : GetParam().present) {
        EXPECT_EQ(StoredRecord("Work_" + name).text, "old " + name);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, FreeNameTest,
    ::testing::Values(FreeNameCase{"Free", {"Other"}, "Note", "Note"},
                      FreeNameCase{"Numbered", {"Note", "Note 1"}, "Note", "Note 2"},
                      FreeNameCase{"OtherCase", {"NOTE", "note 1"}, "Note", "Note 2"},
                      FreeNameCase{"GapTaken", {"Note", "Note 2"}, "Note", "Note 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentsTest, NewDocumentWithoutANameOrCancelledChangesNothing) {
    StartWith({{"Work_a", Record("a", "text a")}});
    const auto keys = StoredKeys();
    WhenNameDialogShows([](TDocNameForm& dialog) {
        QTest::keyClicks(dialog.Edit1, "typed");
        QTest::keyClick(dialog.Edit1, Qt::Key_Escape);
    });
    form_->DocumentsArea().NewDocumentClick();
    EXPECT_EQ(form_->DocNameForm().Edit1->text(), "");  // Esc emptied it for the next use
    TypeName("");
    form_->DocumentsArea().NewDocumentClick();
    EXPECT_EQ(nameDialogs_, 2);
    EXPECT_EQ(StoredKeys(), keys);
    EXPECT_EQ(Names(), std::vector<std::string>{"a"});
}

TEST_F(DocumentsTest, InsertAndDeleteKeysOfTheListRunNewAndDelete) {
    StartWith({{"Work_a", Record("a", "text a")}});
    List().setFocus();
    TypeName("b");
    QTest::keyClick(&List(), Qt::Key_Insert);
    Settle();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
    messages_.ExpectAsk(BoxKind::kWarning, "Delete Document \"b\"?", Answer::kYes);
    QTest::keyClick(&List(), Qt::Key_Delete);
    Settle();
    EXPECT_EQ(Names(), std::vector<std::string>{"a"});
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{"Work_a"});
}

// Names that could not keep their number within the key length are shortened first; a path
// that leaves no room for a name is refused with a message and stores nothing.
TEST_F(DocumentsTest, NamesAreShortenedToKeepTheirNumberWithinTheKey) {
    const std::string category(240, 'c');
    WriteFile(TreeFile(), category + "\r\n");
    WriteFile(SettingsFile(), "[Defaults]\r\nLastCategoryName=" + category + "\r\n");
    const std::string longName(30, 'n');
    StoreRecords({{common::MakeDocumentKey(category, longName), Record(longName)}});
    Start();
    TypeName(longName);
    form_->DocumentsArea().NewDocumentClick();
    const std::string made = std::string(12, 'n') + " 1";
    EXPECT_EQ(SelectedShown().front().toStdString(), made);
    EXPECT_EQ(StoredKeys().size(), 2u);
    EXPECT_EQ(StoredValue(category + "_" + made).empty(), false);
}

TEST_F(DocumentsTest, NoRoomForANameIsReportedAndNothingIsStored) {
    const std::string category(254, 'c');
    WriteFile(TreeFile(), category + "\r\n");
    WriteFile(SettingsFile(), "[Defaults]\r\nLastCategoryName=" + category + "\r\n");
    StoreRecords({{"Other_x", Record("x")}});
    Start();
    const auto keys = StoredKeys();
    TypeName("Note");
    messages_.ExpectError("");
    platform::Guard(
        [&] { form_->DocumentsArea().NewDocumentClick(); });  // as a menu command runs it
    EXPECT_EQ(StoredKeys(), keys);
    EXPECT_EQ(RowCount(), 0);
}

struct RenameConflictCase {
    const char* name;
    std::string typed;
};

class RenameConflictTest : public DocumentsTest,
                           public ::testing::WithParamInterface<RenameConflictCase> {};

TEST_P(RenameConflictTest, RenamingOntoAnExistingNameIsRefused) {
    StartWith({{"Work_Note", Record("Note", "note text")}, {"Work_Plan", Record("Plan", "plan")}});
    ClickRow(RowOf("Note"));
    const std::string noteBefore = StoredValue("Work_Note");
    TypeName(GetParam().typed);
    messages_.ExpectShow("Document already exists!");
    form_->DocumentsArea().RenameDocumentClick();
    EXPECT_EQ(lastDialogCaption_, "Rename Document");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Note", "Plan"}));
    EXPECT_EQ(StoredValue("Work_Note"), noteBefore);
    EXPECT_EQ(StoredKeys().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Names, RenameConflictTest,
                         ::testing::Values(RenameConflictCase{"Other", "Plan"},
                                           RenameConflictCase{"OtherInOtherCase", "PLAN"},
                                           RenameConflictCase{"OwnInOtherCase", "note"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DocumentsTest, RenameMovesTheRecordWithTheEditorsState) {
    StartWith({{"Work_Note", Record("Note", "note text")}});
    TypeInEditor("more ");
    Memo().ToggleBookmark(0, 4);
    const std::string created = StoredHeader("Work_Note")[common::kHeaderCreated];
    WhenNameDialogShows([](TDocNameForm& dialog) {
        EXPECT_EQ(dialog.Edit1->text(), "Note");  // the old name to start from
        dialog.Edit1->setText("Renamed");
        QTest::mouseClick(dialog.OkBtn, Qt::LeftButton);
    });
    Find<QToolButton>("NewDocumentBtn")->setFocus();  // the editor saves as it loses the focus
    form_->DocumentsArea().RenameDocumentClick();
    EXPECT_EQ(Names(), std::vector<std::string>{"Renamed"});
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{"Work_Renamed"});
    auto header = StoredHeader("Work_Renamed");
    EXPECT_EQ(header[common::kHeaderName], "Renamed");
    EXPECT_EQ(header[common::kHeaderCreated], created);
    EXPECT_EQ(header[common::kHeaderBookmarks], "0:4,");
    EXPECT_EQ(StoredRecord("Work_Renamed").text, "more note text");
}

TEST_F(DocumentsTest, RenameThatCannotBeWrittenLosesNothing) {
    fileio::FaultInjectionEnv env;
    fileEnv_ = &env;
    StartWith({{"Work_Note", Record("Note", "note text")}});
    const std::string before = ReadFile(DatabaseFile());
    env.FailRenames(true);
    TypeName("Renamed");
    messages_.ExpectError("");
    platform::Guard([&] { form_->DocumentsArea().RenameDocumentClick(); });
    env.FailRenames(false);
    EXPECT_EQ(Names(), std::vector<std::string>{"Note"});
    EXPECT_EQ(ReadFile(DatabaseFile()), before);
    EXPECT_EQ(StoredRecord("Work_Note").text, "note text");
    form_->close();
    form_.reset();  // before the file system it goes through
}

// Held by the other program for longer than the wait, a save fails and changes nothing: the
// edit stays in the editor, marked modified, and the next save stores it.
TEST_F(DocumentsTest, ASaveWithoutTheLockKeepsTheEditAndChangesNothing) {
    lockWait_ = std::chrono::milliseconds(50);
    StartWith({{"Work_Note", Record("Note", "note text")}});
    TypeInEditor("new ");
    const std::string before = ReadFile(DatabaseFile());
    const std::string modified = Cell(0, kModifiedColumn);
    {
        fileio::DatabaseLock held(locks_, DatabaseFile());
        messages_.ExpectError("The database is in use by another program; try again.");
        Find<QToolButton>("SaveBtn")->click();
        EXPECT_TRUE(messages_.Done());
        EXPECT_TRUE(Memo().Modified());
        EXPECT_EQ(Memo().Text(), "new note text");
        EXPECT_EQ(ReadFile(DatabaseFile()), before);
        // Nothing was stored: the list still shows when it last was.
        EXPECT_EQ(Cell(0, kModifiedColumn), modified);
    }
    Find<QToolButton>("SaveBtn")->click();
    EXPECT_FALSE(Memo().Modified());
    EXPECT_EQ(StoredRecord("Work_Note").text, "new note text");
    EXPECT_EQ(form_->StatusText().toStdString(), "Document Saved.");
}

// A program that takes no lock replaces corrim.db while a save writes it: the change goes
// beside it as 1.corrim.db and the user is told where and why, never "Document Saved."; the
// document stays modified, and the next save puts it into corrim.db.
TEST_F(DocumentsTest, ASaveThatWentBesideTheDatabaseSaysWhere) {
    fileio::FaultInjectionEnv env;
    fileEnv_ = &env;
    StartWith({{"Work_Note", Record("Note", "note text")}});
    TypeInEditor("new ");
    env.SetHook([&](const std::string& call, const std::string& path) {
        if (call != "sync" || !fileio::BaseNameOf(path).starts_with("QDD")) return;
        env.SetHook(nullptr);
        store::TQDB lockless;
        lockless.SetFileName(DatabaseFile());
        lockless.AddItem(Record("Other", "other"), "Work_Other");
        lockless.Close();
    });
    const std::string told =
        "Another program replaced " + DatabaseFile() +
        " while the change was being written, so the change was written to " + DataFolder() +
        "1.corrim.db beside it. The document stays modified and goes into the database at the "
        "next save.";
    messages_.ExpectInform(told);
    Find<QToolButton>("SaveBtn")->click();
    QApplication::processEvents();
    EXPECT_TRUE(messages_.Done());
    EXPECT_EQ(form_->StatusText().toStdString(), told);
    EXPECT_TRUE(Memo().Modified());
    EXPECT_EQ(StoredRecord("Work_Note").text, "note text");

    Find<QToolButton>("SaveBtn")->click();
    EXPECT_EQ(StoredRecord("Work_Note").text, "new note text");
    EXPECT_EQ(StoredRecord("Work_Other").text, "other");
    EXPECT_EQ(form_->StatusText().toStdString(), "Document Saved.");
    form_->close();
    form_.reset();  // before the file system it goes through
}

TEST_F(DocumentsTest, DeletingSeveralRowsRemovesExactlyTheSelectedOnes) {
    StartWith({{"Work_a", Record("a")},
               {"Work_b", Record("b")},
               {"Work_c", Record("c")},
               {"Work_d", Record("d")},
               {"Work_e", Record("e")}});
    ClickRow(0);
    CtrlClickRow(2);
    CtrlClickRow(4);
    ASSERT_EQ(ListState().SelectedCount(), 3);
    messages_.ExpectAsk(BoxKind::kWarning, "Delete Selected Document(s)?", Answer::kYes);
    form_->DocumentsArea().DeleteDocumentClick();
    EXPECT_EQ(Names(), (std::vector<std::string>{"b", "d"}));
    EXPECT_EQ(StoredKeys(), (std::vector<std::string>{"Work_b", "Work_d"}));
    EXPECT_FALSE(Memo().isEnabled());
}

TEST_F(DocumentsTest, DeletingSeveralRowsAnsweredNoKeepsThemAll) {
    StartWith({{"Work_a", Record("a")}, {"Work_b", Record("b")}});
    ClickRow(0);
    CtrlClickRow(1);
    messages_.ExpectAsk(BoxKind::kWarning, "Delete Selected Document(s)?", Answer::kNo);
    form_->DocumentsArea().DeleteDocumentClick();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(StoredKeys().size(), 2u);
}

// Answering No keeps the document and what was typed in it.
TEST_F(DocumentsTest, DeletingOneAsksByNameAndNoKeepsTheEdits) {
    StartWith({{"Work_a", Record("a", "text")}, {"Work_b", Record("b")}});
    Memo().setFocus();
    QTest::keyClicks(&Memo(), "typed ");
    messages_.ExpectAsk(BoxKind::kWarning, "Delete Document \"a\"?", Answer::kNo);
    form_->DocumentsArea().DeleteDocumentClick();
    EXPECT_EQ(Names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Memo().Text(), "typed text");
    EXPECT_EQ(StoredRecord("Work_a").text, "typed text");
}

// A name holding "/" stays one file in the folder proposed, never a path elsewhere.
TEST(SaveAsNameTest, TheNameIsOneFileInTheFolder) {
    EXPECT_EQ(ProposedSaveAsFile("a/b/../c", "/home/u"), "/home/u/a-b-..-c.txt");
    EXPECT_EQ(ProposedSaveAsFile("Note", "/home/u"), "/home/u/Note.txt");
}

TEST_F(DocumentsTest, SaveDocumentAsWritesTheEditorsText) {
    StartWith({{"Work_a", Record("a", "line one\r\nline two")}});
    const std::string file = dir_.File("a.txt");
    form_->DocumentsArea().SaveDocumentAs(file);
    EXPECT_EQ(ReadFile(file), "line one\r\nline two");
}

// ---- The name dialog

// Typed separators are refused; pasted or set ones, tabs and line ends become blanks.
TEST(DocNameFormTest, SeparatorsTabsAndLineEndsNeverReachTheName) {
    TDocNameForm dialog;
    EXPECT_EQ(dialog.OkBtn->text(), "OK");
    EXPECT_EQ(dialog.CancelBtn->text(), "Cancel");
    EXPECT_EQ(dialog.size(), QSize(186, 69));
    QTest::keyClicks(dialog.Edit1, "a_b\\c|d");
    EXPECT_EQ(dialog.Edit1->text(), "abcd");
    QApplication::clipboard()->setText("x\ty\r\nz_w|v\\u");
    dialog.Edit1->clear();
    dialog.Edit1->paste();
    EXPECT_EQ(dialog.Edit1->text(), "x y  z w v u");
    dialog.SetText("set_by\tcode");
    EXPECT_EQ(dialog.Text(), "set by code");
}

// ---- Keep on top

TEST_F(DocumentsTest, AlwaysOnTopRestacksTheWindowWithoutHidingOrMovingIt) {
    StartWith({{"Work_a", Record("a")}});
    const QRect geometry = form_->geometry();
    QAction* item = Find<QAction>("AlwaysOnTop1");
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(form_->KeptOnTop());
    EXPECT_TRUE(form_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(form_->geometry(), geometry);
    ASSERT_TRUE(form_->close());
    EXPECT_NE(ReadFile(SettingsFile()).find("AlwaysOnTop=1"), std::string::npos);

    // The next start switches it on from the settings.
    form_.reset();
    Start();
    EXPECT_TRUE(Find<QAction>("AlwaysOnTop1")->isChecked());
    // Applied once the window is on the screen.
    for (int i = 0; i < 100 && !form_->KeptOnTop(); ++i) QTest::qWait(20);
    EXPECT_TRUE(form_->KeptOnTop());
    EXPECT_TRUE(form_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    Find<QAction>("AlwaysOnTop1")->trigger();
    EXPECT_FALSE(form_->KeptOnTop());
    EXPECT_FALSE(form_->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

}  // namespace
}  // namespace organizer_testing
