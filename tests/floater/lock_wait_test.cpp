// While the organizer holds a database, a drop on the floater waits for it alive: the window
// repaints, timers run, the busy cursor and the waiting text show; Esc and the close give the
// wait up, and the failed drop shows its one box and stores nothing.
#include "platform/lock_wait.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <QtTest/QTest>
#include <filesystem>

#include "../platform/paint_counter.h"
#include "floater_fixture.h"

namespace {

using namespace std::chrono_literals;
using floater_testing::DragAndDrop;
using floater_testing::FloaterTest;

constexpr const char* kInUse = "The database is in use by another program; try again.";
constexpr const char* kFilesNotStored =
    "The dropped files were not stored. The database is in use by another program; try again.";

class FloaterLockWaitTest : public FloaterTest {
  protected:
    // Started with one category and a text file to drop.
    TFloaterForm& StartWithFile() {
        WriteFile(DataFolder() + "corrim.tre", "Work\r\n");
        WriteFile(dir_.File("a.txt"), "a");
        return Start();
    }
    // Drops the text file on the tree's one category; whether the drop was taken.
    Qt::DropAction DropFile() {
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir_.File("a.txt")))});
        QTreeWidget& tree = form_->TreeView1();
        return DragAndDrop(tree.viewport(), files,
                           tree.visualItemRect(tree.topLevelItem(0)).center());
    }
    // Drops a web link on the link panel.
    void DropLink() {
        QMimeData link;
        link.setData("text/uri-list", "http://example.com/\r\n");
        link.setData("_NETSCAPE_URL", "http://example.com/\nExample");
        DragAndDrop(form_->findChild<QWidget*>("EmailPanel"), link);
    }
    // The organizer's hold of a database, as the other process takes it.
    fileio::DatabaseLocks organizer_{fileio::FileEnv::Default(), {}, {}};
};

TEST_F(FloaterLockWaitTest, WhileADropWaitsTheWindowRepaintsAndSaysThatItWaits) {
    lockWait_ = 700ms;
    TFloaterForm& form = StartWithFile();
    fileio::DatabaseLock held(organizer_, DataFolder() + "corrim.db");
    PaintCounter counter;
    form.installEventFilter(&counter);
    int ticks = 0;
    QString shown;
    bool busyCursor = false;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ++ticks;
        // As an uncovered part of the window asks to be painted again.
        form.update();
        if (const QLabel* hint = form.findChild<QLabel*>("WaitHint")) {
            if (hint->isVisible()) shown = hint->text();
        }
        busyCursor = QApplication::overrideCursor() != nullptr &&
                     QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    timer.start();
    messages_.ExpectError(kFilesNotStored);
    EXPECT_EQ(DropFile(), Qt::IgnoreAction);
    timer.stop();
    Settle();
    EXPECT_TRUE(messages_.Done());
    EXPECT_GE(ticks, 5);
    EXPECT_GT(counter.paints, 0);
    EXPECT_EQ(shown.toStdString(), platform::LockWait::kStatus);
    EXPECT_TRUE(busyCursor);
    // Over: no busy cursor, the text goes, nothing was stored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(form.findChild<QLabel*>("WaitHint")->isVisible());
    EXPECT_FALSE(std::filesystem::exists(DataFolder() + "corrim.db"));
    EXPECT_TRUE(sounds_.played.empty());
}

// Esc gives the wait up long before it would run out; a key typed meanwhile reaches nothing.
TEST_F(FloaterLockWaitTest, EscGivesTheDropsWaitUpWithOneBoxAndNothingStored) {
    lockWait_ = 10s;
    TFloaterForm& form = StartWithFile();
    fileio::DatabaseLock held(organizer_, DataFolder() + "corrim.db");
    QTreeWidget& tree = form.TreeView1();
    QTimer::singleShot(150, &tree, [&tree] {
        // F5 would read the tree again inside the drop.
        QTest::keyClick(&tree, Qt::Key_F5);
        QTest::keyClick(&tree, Qt::Key_Escape);
    });
    WriteFile(DataFolder() + "corrim.tre", "Other\r\n");
    messages_.ExpectError(kFilesNotStored);
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(DropFile(), Qt::IgnoreAction);
    EXPECT_LT(waited.elapsed(), 5000);
    Settle();
    EXPECT_TRUE(messages_.Done());
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "Work");
    EXPECT_FALSE(std::filesystem::exists(DataFolder() + "corrim.db"));
    EXPECT_TRUE(sounds_.played.empty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Closing the floater (as the window manager asks) while a link drop waits for links.db gives
// the wait up: one box, nothing stored, and the window stays to show why; a close afterwards
// closes it.
TEST_F(FloaterLockWaitTest, ACloseDuringTheWaitGivesItUpAndKeepsTheWindow) {
    lockWait_ = 10s;
    TFloaterForm& form = Start();
    {
        fileio::DatabaseLock held(organizer_, DataFolder() + "links.db");
        QTimer::singleShot(150, &form, [&form] {
            QCloseEvent close;
            QApplication::sendEvent(form.windowHandle(), &close);
        });
        messages_.ExpectError(kInUse);
        QElapsedTimer waited;
        waited.start();
        DropLink();
        EXPECT_LT(waited.elapsed(), 5000);
        Settle();
        EXPECT_TRUE(messages_.Done());
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(closed_, 0);
        EXPECT_FALSE(std::filesystem::exists(DataFolder() + "links.db"));
        EXPECT_TRUE(sounds_.played.empty());
    }
    EXPECT_TRUE(form.close());
    EXPECT_EQ(closed_, 1);
}

// The importer's close box while its Save waits gives the wait up: one box, and the dialog stays
// with the text, which a later Save stores.
TEST_F(FloaterLockWaitTest, ACloseOfTheImporterDuringItsSavesWaitKeepsTheText) {
    lockWait_ = 10s;
    WriteFile(DataFolder() + "corrim.tre", "Work\r\n");
    Start();
    importer_->Fill("kept text");
    importer_->description().setText("Notes");
    {
        fileio::DatabaseLock held(organizer_, DataFolder() + "corrim.db");
        QTimer::singleShot(150, importer_.get(), [this] {
            QCloseEvent close;
            QApplication::sendEvent(importer_->windowHandle(), &close);
        });
        messages_.ExpectError(kInUse);
        QElapsedTimer waited;
        waited.start();
        importer_->BitBtn1Click();
        EXPECT_LT(waited.elapsed(), 5000);
        EXPECT_TRUE(messages_.Done());
        EXPECT_TRUE(importer_->isVisible());
        EXPECT_EQ(importer_->colormemo1().toPlainText(), "kept text");
        EXPECT_FALSE(std::filesystem::exists(DataFolder() + "corrim.db"));
    }
    importer_->BitBtn1Click();
    EXPECT_FALSE(importer_->isVisible());
    EXPECT_TRUE(std::filesystem::exists(DataFolder() + "corrim.db"));
}

}  // namespace
