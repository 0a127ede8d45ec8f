// Files dropped on the window as the user sees them go in: the drop is over before the import
// starts, the files are stored under one hold of the database's lock, and the window keeps
// painting and its timers ticking while they are read and stored, with the busy cursor and
// the file being loaded in the status bar.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <set>

#include "../../desktop/wait_until.h"
#include "../../fileio/fault_injection_env.h"
#include "../organizer_fixture.h"
#include "organizer/editor/memo_edit.h"

namespace organizer_testing {
namespace {

class ImportProgressTest : public OrganizerTest {
  protected:
    ~ImportProgressTest() override {
        form_.reset();  // before the file system it goes through
    }
    MemoEdit& Memo() const { return *Find<MemoEdit>("MemoPad"); }
    std::string Status() const { return form_->StatusText().toStdString(); }
    void StartOver(const std::vector<std::pair<std::string, std::string>>& records) {
        fileEnv_ = &env_;
        WriteFile(TreeFile(), "Work\r\n");
        StoreRecords(records);
        WriteFile(SettingsFile(), "[Defaults]\r\nLastCategoryName=Work\r\n");
        StartActive();
    }
    std::vector<std::string> WriteFiles(
        const std::vector<std::pair<std::string, std::string>>& files) {
        std::vector<std::string> paths;
        for (const auto& [name, bytes] : files) {
            paths.push_back(dir_.File(name));
            WriteFile(paths.back(), bytes);
        }
        return paths;
    }
    // Drops the files on the document list; the accepted drop event.
    bool DropOnList(const std::vector<std::string>& paths, Qt::DropAction* action) {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const std::string& path : paths) {
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
        }
        data->setUrls(urls);
        constexpr Qt::DropActions kAllowed = Qt::CopyAction | Qt::MoveAction;
        QWidget* viewport = List().viewport();
        const QPoint at(5, 5);
        QDragEnterEvent enter(at, kAllowed, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(at, kAllowed, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(QPointF(at), kAllowed, data.get(), Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        if (action != nullptr) *action = drop.dropAction();
        return drop.isAccepted();
    }

    fileio::FaultInjectionEnv env_;
};

TEST_F(ImportProgressTest, ADropIsOverBeforeItsFilesAreStoredUnderOneHoldOfTheLock) {
    StartOver({{"Work_Open", Record("Open", "open")}});
    const std::vector<std::string> files =
        WriteFiles({{"a.txt", "first"}, {"b.txt", "second"}, {"c.txt", "third"}});
    const std::string lockFile = DatabaseFile() + ".lock";
    const int holdsBefore = env_.OpensOf(lockFile);
    // Every text the editor is given while the files go in.
    std::vector<std::string> shown;
    QObject::connect(&Memo(), &QPlainTextEdit::textChanged, &Memo(),
                     [&] { shown.push_back(Memo().Text()); });

    Qt::DropAction action = Qt::IgnoreAction;
    ASSERT_TRUE(DropOnList(files, &action));
    // The drop has been answered (the drag's source goes free) and nothing is stored yet.
    EXPECT_EQ(action, Qt::CopyAction);
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{"Work_Open"});

    ASSERT_TRUE(WaitUntil([&] { return StoredKeys().size() == 4; }));
    EXPECT_EQ(env_.OpensOf(lockFile), holdsBefore + 1);
    EXPECT_EQ(StoredKeys(),
              (std::vector<std::string>{"Work_a.txt", "Work_b.txt", "Work_c.txt", "Work_Open"}));
    EXPECT_EQ(common::DecodeDocumentRecord(StoredValue("Work_b.txt")).text, "second\r\n");
    // Only the last one, the document shown at the end, went into the editor.
    EXPECT_EQ(ListState().CurrentName(), "c.txt");
    EXPECT_EQ(Memo().Text(), "third\r\n");
    for (const std::string& text : shown) {
        EXPECT_TRUE(text.empty() || text == "third\r\n") << text;
    }
    EXPECT_EQ(Status(), "Document Saved.");
}

TEST_F(ImportProgressTest, TheWindowPaintsAndTicksWhileALargeImportRuns) {
    StartOver({{"Work_Open", Record("Open", "open")}});
    std::string big;
    while (big.size() < (4u << 20)) big += "a line of a large file that is being imported\n";
    const std::vector<std::string> files = WriteFiles({{"big.txt", big}, {"small.txt", "small"}});

    // What a timer and the painting see while the import runs.
    std::set<std::string> statusSeen;
    bool busyCursorSeen = false;
    bool storedAtFirstTick = true;
    int paintsDuringImport = 0;
    QTimer tick;
    tick.setInterval(0);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const std::string status = Status();
        if (status.starts_with("Loading Document....")) {
            if (statusSeen.empty()) storedAtFirstTick = RowCount() > 1;
            statusSeen.insert(status);
            const QCursor* cursor = QApplication::overrideCursor();
            busyCursorSeen |= cursor != nullptr && cursor->shape() == Qt::WaitCursor;
        }
    });
    struct PaintCount : QObject {
        std::function<void()> onPaint;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) onPaint();
            return false;
        }
    } paints;
    paints.onPaint = [&] {
        if (Status().starts_with("Loading Document....")) ++paintsDuringImport;
    };
    qApp->installEventFilter(&paints);

    ASSERT_TRUE(DropOnList(files, nullptr));
    tick.start();
    ASSERT_TRUE(WaitUntil([&] { return StoredKeys().size() == 3; }, 20000));
    tick.stop();
    qApp->removeEventFilter(&paints);

    EXPECT_EQ(statusSeen, (std::set<std::string>{"Loading Document.... (1 of 2)",
                                                 "Loading Document.... (2 of 2)"}));
    EXPECT_FALSE(storedAtFirstTick);
    EXPECT_TRUE(busyCursorSeen);
    EXPECT_GT(paintsDuringImport, 0);
    EXPECT_EQ(common::DecodeDocumentRecord(StoredValue("Work_big.txt")).text.size(),
              big.size() + static_cast<std::size_t>(std::count(big.begin(), big.end(), '\n')));
    EXPECT_EQ(Memo().Text(), "small\r\n");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace organizer_testing
