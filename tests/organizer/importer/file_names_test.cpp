// Files named in ways that other programs allow: line ends, tabs, separators, a leading "-"
// and bytes that are not UTF-8, dropped on the list and chosen in Import Document. Each file
// becomes exactly one document named by the name rule, and no other file is read.
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "../../common/file_name_table.h"
#include "../../desktop/drag_data.h"
#include "../../desktop/wait_until.h"
#include "../modal_script.h"
#include "../organizer_fixture.h"
#include "common/date_time.h"
#include "common/document_header.h"
#include "fileio/file_env.h"
#include "organizer/file_chooser_form.h"

namespace {

using namespace organizer_testing;

class FileNamesTest : public OrganizerTest {
  protected:
    void StartInWork() {
        WriteFile(TreeFile(), "Work\r\n");
        WriteFile(SettingsFile(), "[Defaults]\r\nLastCategoryName=Work\r\n");
        Start();
        form_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    }
    // The files of the table in a folder of their own, each holding its own name; beside
    // them, and in the working folder, files a wrongly split name would lead to.
    std::vector<std::string> WriteTableFiles() {
        const std::string folder = dir_.File("drop");
        std::filesystem::create_directories(folder);
        std::vector<std::string> paths;
        for (const FileNameCase& c : FileNameTable()) {
            paths.push_back(folder + "/" + c.fileName);
            WriteFile(paths.back(), "text of " + std::string(c.what));
        }
        for (const std::string& name : DecoyFileNames()) {
            for (const std::string& decoy :
                 {folder + "/" + name, std::filesystem::current_path().string() + "/" + name}) {
                if (!std::filesystem::exists(decoy)) {
                    WriteFile(decoy, "never to be read");
                    decoys_.push_back(decoy);
                }
            }
        }
        return paths;
    }
    ~FileNamesTest() override {
        for (const std::string& decoy : decoys_) std::filesystem::remove(decoy);
    }
    // Every stored document: each file of the table once under its name, and nothing else.
    void ExpectOneDocumentPerFile() {
        std::vector<std::string> wanted;
        for (const FileNameCase& c : FileNameTable()) wanted.push_back("Work_" + c.documentName);
        std::sort(wanted.begin(), wanted.end());
        std::vector<std::string> keys = StoredKeys();
        std::sort(keys.begin(), keys.end());
        EXPECT_EQ(keys, wanted);
        for (const FileNameCase& c : FileNameTable()) {
            const common::DocumentRecord record =
                common::DecodeDocumentRecord(StoredValue("Work_" + c.documentName));
            EXPECT_EQ(record.text, "text of " + std::string(c.what) + "\r\n") << c.what;
            // A sound header: the name on its one line, every line where it belongs.
            const std::vector<std::string> lines = common::SplitHeaderLines(record.header);
            ASSERT_GE(lines.size(), 7u) << c.what;
            EXPECT_EQ(lines[0], c.documentName) << c.what;
            EXPECT_TRUE(common::ValueTextToDateTime(lines[2]).has_value()) << c.what;
            EXPECT_EQ(lines[4], "0|") << c.what;
        }
    }
    std::vector<std::string> decoys_;
};

void DropOn(QWidget* viewport, const QMimeData& data) {
    const QPoint at(5, 5);
    const Qt::DropActions allowed = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, allowed, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(at, allowed, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(at), allowed, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
}

TEST_F(FileNamesTest, EachDroppedFileBecomesOneDocumentAndNoOtherFileIsRead) {
    StartInWork();
    std::vector<std::string> paths = WriteTableFiles();
    // Entries that name no absolute local file are refused, never looked up elsewhere.
    auto data = FileUriListData(paths);
    data->setData("text/uri-list", data->data("text/uri-list") + "file:.secret\r\n\r\n");
    DropOn(List().viewport(), *data);
    ASSERT_TRUE(WaitUntil([&] { return RowCount() == 7; }));
    ExpectOneDocumentPerFile();
    // The name that is not UTF-8 shows its letter.
    EXPECT_GE(RowShowing(QStringLiteral("caf\u00E9.txt")), 0);
}

// Import Document lists a folder as the file system has it: a name that is not UTF-8 is there
// to be chosen too.
TEST_F(FileNamesTest, ImportDocumentListsAndTakesEveryFileOfTheFolder) {
    StartInWork();
    const std::vector<std::string> paths = WriteTableFiles();
    ModalScript script({[&](QWidget& dialog) {
        auto* chooser = qobject_cast<TFileChooserForm*>(&dialog);
        ASSERT_NE(chooser, nullptr);
        // Into the folder by its path, typed.
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        name->setText(QString::fromStdString(dir_.File("drop")));
        QTest::keyClick(name, Qt::Key_Return);
        auto* list = dialog.findChild<QTreeWidget*>("fileList");
        ASSERT_EQ(list->topLevelItemCount(), 8);  // the table and the decoy "evil"
        EXPECT_FALSE(list->findItems(QStringLiteral("caf\u00E9.txt"), Qt::MatchExactly).isEmpty());
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            list->topLevelItem(i)->setSelected(list->topLevelItem(i)->text(0) != "evil");
        }
        QTest::keyClick(name, Qt::Key_Return);
    }});
    Find<QAction>("ImportDocument1")->trigger();
    ExpectOneDocumentPerFile();
}

TEST(FolderListTest, ListsFoldersFirstHiddenEntriesOnRequestKeepingTheBytes) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("zeta"));
    for (const char* name : {"b.txt", "A.txt", ".hidden", "caf\xE9.txt"}) {
        WriteFile(dir.File(name), "x");
    }
    auto names = [&](bool showHidden) {
        std::vector<std::string> names;
        for (const FolderEntry& entry :
             ListFolder(fileio::FileEnv::Default(), dir.path(), showHidden).entries) {
            names.push_back(entry.name + (entry.folder ? "/" : ""));
        }
        return names;
    };
    EXPECT_EQ(names(false), (std::vector<std::string>{"zeta/", "A.txt", "b.txt", "caf\xE9.txt"}));
    EXPECT_EQ(names(true),
              (std::vector<std::string>{"zeta/", ".hidden", "A.txt", "b.txt", "caf\xE9.txt"}));
    const FolderListing missing =
        ListFolder(fileio::FileEnv::Default(), dir.File("missing"), false);
    EXPECT_TRUE(missing.entries.empty());
    EXPECT_EQ(missing.error, ENOENT);
}

}  // namespace
