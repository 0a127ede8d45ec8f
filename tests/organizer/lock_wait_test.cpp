// While the other program holds the database, the window waits for it alive: it repaints, its
// timers run, it says that it waits and shows the busy cursor; Esc and the close give the wait
// up, every other key is dropped, and one failed command shows one box.
#include "platform/lock_wait.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolButton>

#include "../platform/paint_counter.h"
#include "organizer/editor/memo_edit.h"
#include "organizer_fixture.h"

namespace organizer_testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kInUse = "The database is in use by another program; try again.";

class LockWaitTest : public OrganizerTest {
  protected:
    MemoEdit& Memo() const { return *Find<MemoEdit>("MemoPad"); }
    void WriteNote() {
        WriteFile(TreeFile(), "Work\r\n");
        StoreRecords({{"Work_Note", Record("Note", "note text")}});
        WriteFile(SettingsFile(), "[Defaults]\r\nLastCategoryName=Work\r\n");
    }
    // Started with the note open and "new " typed into it.
    void StartEdited() {
        WriteNote();
        StartActive();
        Memo().setFocus();
        QTest::keyClicks(&Memo(), "new ");
        ASSERT_TRUE(Memo().Modified());
    }
    void Save() { Find<QToolButton>("SaveBtn")->click(); }
};

TEST_F(LockWaitTest, WhileItWaitsTheWindowRepaintsAndSaysThatItWaits) {
    lockWait_ = 700ms;
    StartEdited();
    fileio::DatabaseLock held(locks_, DatabaseFile());
    QWidget& status = *Find<QWidget>("StatusPanel1");
    PaintCounter counter;
    status.installEventFilter(&counter);
    int ticks = 0;
    QString shown;
    bool busyCursor = false;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        shown = form_->StatusText();
        busyCursor = QApplication::overrideCursor() != nullptr &&
                     QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    timer.start();
    messages_.ExpectError(kInUse);
    Save();
    timer.stop();
    EXPECT_TRUE(messages_.Done());
    EXPECT_GE(ticks, 5);
    EXPECT_GT(counter.paints, 0);
    EXPECT_EQ(shown.toStdString(), platform::LockWait::kStatus);
    EXPECT_TRUE(busyCursor);
    // Over: the cursor and the status are what they were, and the edit is kept.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_NE(form_->StatusText().toStdString(), platform::LockWait::kStatus);
    EXPECT_TRUE(Memo().Modified());
    EXPECT_EQ(Memo().Text(), "new note text");
}

// Esc gives the wait up long before it would run out; a key typed meanwhile reaches nothing.
TEST_F(LockWaitTest, EscGivesTheWaitUpAndOtherKeysAreDropped) {
    lockWait_ = 10s;
    StartEdited();
    fileio::DatabaseLock held(locks_, DatabaseFile());
    QTimer::singleShot(150, &Memo(), [this] {
        QTest::keyClicks(&Memo(), "x");
        QTest::keyClick(&Memo(), Qt::Key_Escape);
    });
    messages_.ExpectError(kInUse);
    QElapsedTimer waited;
    waited.start();
    Save();
    EXPECT_LT(waited.elapsed(), 5000);
    EXPECT_TRUE(messages_.Done());
    EXPECT_EQ(Memo().Text(), "new note text");
    EXPECT_TRUE(Memo().Modified());
}

// A close asked for while the close waits for the database (Alt+F4 again) gives the wait up:
// one box for the one failed close, the window and the edit kept.
TEST_F(LockWaitTest, ACloseDuringTheClosesWaitGivesItUpWithOneBox) {
    lockWait_ = 10s;
    StartEdited();
    fileio::DatabaseLock held(locks_, DatabaseFile());
    QTimer::singleShot(150, form_.get(), [this] {
        // As the window manager asks (Alt+F4, the close box).
        QCloseEvent close;
        QApplication::sendEvent(form_->windowHandle(), &close);
    });
    messages_.ExpectError(kInUse);
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(form_->close());
    EXPECT_LT(waited.elapsed(), 5000);
    EXPECT_EQ(messages_.Shown().size(), 1u);
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(closedCount_, 0);
    EXPECT_TRUE(Memo().Modified());
}

// Started while the other program holds the database: no document is open, so the editor takes
// no typing, and the close has nothing to lose.
TEST_F(LockWaitTest, AStartWithTheDatabaseHeldTakesNoTyping) {
    lockWait_ = 100ms;
    WriteNote();
    {
        fileio::DatabaseLock held(locks_, DatabaseFile());
        messages_.ExpectError(kInUse);
        StartActive();
    }
    EXPECT_TRUE(messages_.Done());
    EXPECT_FALSE(Memo().isEnabled());
    Memo().setFocus();
    QTest::keyClicks(&Memo(), "typed");
    EXPECT_EQ(Memo().Text(), "");
    EXPECT_TRUE(form_->close());
    EXPECT_EQ(closedCount_, 1);
}

// Text that no document holds is never dropped by a close without a question, whose default
// is No.
TEST_F(LockWaitTest, TextInNoDocumentIsNotDroppedByACloseWithoutAsking) {
    lockWait_ = 100ms;
    WriteNote();
    {
        fileio::DatabaseLock held(locks_, DatabaseFile());
        messages_.ExpectError(kInUse);
        StartActive();
    }
    Memo().setEnabled(true);
    Memo().SetText("typed");
    Memo().SetModified(true);
    const std::string question =
        "The editor holds text that belongs to no document and is not stored. Quit without it?";
    messages_.ExpectAskDefaultNo(platform::BoxKind::kWarning, question, platform::Answer::kNo);
    EXPECT_FALSE(form_->close());
    EXPECT_EQ(closedCount_, 0);
    EXPECT_EQ(Memo().Text(), "typed");
    messages_.ExpectAskDefaultNo(platform::BoxKind::kWarning, question, platform::Answer::kYes);
    EXPECT_TRUE(form_->close());
    EXPECT_EQ(closedCount_, 1);
}

}  // namespace
}  // namespace organizer_testing
