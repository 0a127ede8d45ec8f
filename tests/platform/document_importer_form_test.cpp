// The document importer both programs derive from: its save runs while the dialog still holds
// the name, the text and the category, so a save that fails shows its error and loses nothing;
// the checks keep a save from running; a close during a save's wait gives the wait up and
// leaves the dialog open.
#include "platform/document_importer_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <functional>
#include <stdexcept>

#include "../common/temp_dir.h"
#include "fileio/database_lock.h"
#include "platform/application.h"
#include "platform/lock_wait.h"
#include "scripted_messages.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

constexpr const char* kNoName = "Must enter a description before saving.";
constexpr const char* kNoCategory = "Must select a category before saving.";

// An importer whose tree holds the one category Work, and whose save is the test's.
class Importer : public DocumentImporterForm {
  public:
    explicit Importer(LockWait* lockWait = nullptr)
        : DocumentImporterForm({.memo = new QPlainTextEdit,
                                .saveCaption = "&Save",
                                .textFirst = false,
                                .lockWait = lockWait},
                               nullptr) {}

    QPlainTextEdit& colormemo1() const { return Memo(); }
    std::function<void()> save;
    int saves = 0;

  protected:
    void FormShow() override {
        DMTreeView1().clear();
        new QTreeWidgetItem(&DMTreeView1(), QStringList{"Work"});
    }
    void FormClose() override {
        ++saves;
        if (save) save();
    }
};

class DocumentImporterFormTest : public ::testing::Test {
  protected:
    DocumentImporterFormTest() { Application::Instance()->SetMessages(&messages_); }
    ~DocumentImporterFormTest() override { Application::Instance()->SetMessages(nullptr); }

    // Shown with a name, a text and the category chosen.
    static void Fill(Importer& importer) {
        importer.show();
        importer.description().setText("Notes");
        importer.colormemo1().setPlainText("the text");
        importer.DMTreeView1().setCurrentItem(importer.DMTreeView1().topLevelItem(0));
    }
    static void ExpectAllKept(const Importer& importer) {
        EXPECT_TRUE(importer.isVisible());
        EXPECT_EQ(importer.Result(), DocumentImporterForm::kNone);
        EXPECT_EQ(importer.description().text(), "Notes");
        EXPECT_EQ(importer.colormemo1().toPlainText(), "the text");
        ASSERT_NE(importer.DMTreeView1().currentItem(), nullptr);
        EXPECT_EQ(importer.DMTreeView1().currentItem()->text(0), "Work");
    }

    ScriptedMessages messages_;
};

TEST_F(DocumentImporterFormTest, ASaveThatFailsShowsItsErrorAndKeepsEverythingToBeSavedAgain) {
    Importer importer;
    Fill(importer);
    importer.save = [] { throw std::runtime_error("The disk is full."); };
    messages_.ExpectError("The disk is full.");
    importer.BitBtn1Click();
    EXPECT_TRUE(messages_.Done());
    ExpectAllKept(importer);

    // Saved once it can be: the dialog closes with its result OK.
    std::string savedText;
    importer.save = [&] { savedText = importer.colormemo1().toPlainText().toStdString(); };
    importer.BitBtn1Click();
    EXPECT_EQ(savedText, "the text");
    EXPECT_FALSE(importer.isVisible());
    EXPECT_EQ(importer.Result(), DocumentImporterForm::kOK);
}

TEST_F(DocumentImporterFormTest, EachCheckThatFailsSaysSoAndNothingIsSaved) {
    struct Case {
        const char* what;
        bool name;
        bool category;
        std::vector<const char*> messages;
    };
    const Case cases[] = {
        {"no name", false, true, {kNoName}},
        {"no category", true, false, {kNoCategory}},
        {"neither", false, false, {kNoName, kNoCategory}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Importer importer;
        importer.show();
        if (c.name) importer.description().setText("Notes");
        if (c.category) {
            importer.DMTreeView1().setCurrentItem(importer.DMTreeView1().topLevelItem(0));
        }
        for (const char* message : c.messages) messages_.ExpectShow(message);
        importer.BitBtn1Click();
        EXPECT_TRUE(messages_.Done());
        EXPECT_EQ(importer.saves, 0);
        EXPECT_TRUE(importer.isVisible());
        EXPECT_EQ(importer.Result(), DocumentImporterForm::kNone);
    }
}

// Cancel and the close box store nothing, and a later showing starts with no result.
TEST_F(DocumentImporterFormTest, CancelAndTheCloseBoxStoreNothing) {
    Importer importer;
    Fill(importer);
    importer.BitBtn2Click();
    EXPECT_FALSE(importer.isVisible());
    EXPECT_EQ(importer.Result(), DocumentImporterForm::kCancel);
    Fill(importer);
    EXPECT_EQ(importer.Result(), DocumentImporterForm::kNone);
    EXPECT_TRUE(importer.close());
    EXPECT_FALSE(importer.isVisible());
    EXPECT_EQ(importer.saves, 0);
}

// The close box while a save waits for the other program's hold of the database gives the wait
// up at once: the save fails with its one box and the dialog stays with everything in it.
TEST_F(DocumentImporterFormTest, ACloseDuringTheSavesWaitGivesTheWaitUpAndKeepsTheDialog) {
    TempDir dir;
    const std::string database = dir.File("corrim.db");
    LockWait lockWait([] { return QString(); }, [](const QString&) {});
    fileio::DatabaseLocks locks(fileio::FileEnv::Default(), {}, {}, 10s);
    locks.SetWaiting(lockWait.Hooks());
    fileio::DatabaseLocks otherProgram(fileio::FileEnv::Default(), {}, {});
    fileio::DatabaseLock held(otherProgram, database);

    Importer importer(&lockWait);
    Fill(importer);
    importer.save = [&] { fileio::DatabaseLock lock(locks, database); };
    bool visibleAfterClose = false;
    QTimer::singleShot(150, &importer, [&] {
        QCloseEvent close;
        QApplication::sendEvent(importer.windowHandle(), &close);
        visibleAfterClose = importer.isVisible();
    });
    messages_.ExpectError(fileio::EDatabaseInUse().what());
    QElapsedTimer waited;
    waited.start();
    importer.BitBtn1Click();
    EXPECT_LT(waited.elapsed(), 5000);
    EXPECT_TRUE(messages_.Done());
    EXPECT_TRUE(visibleAfterClose);
    ExpectAllKept(importer);
}

}  // namespace
}  // namespace platform
