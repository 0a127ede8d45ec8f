// What the floater stores from outside: files whose names or texts are not UTF-8 or hold
// separators, in a category whose name is not UTF-8; text exactly as dropped; a drop whose
// text never arrived.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <filesystem>

#include "../common/file_name_table.h"
#include "../common/source_bytes_table.h"
#include "../common/stored_items.h"
#include "../desktop/drag_data.h"
#include "common/document_header.h"
#include "common/document_record.h"
#include "floater/tree/floater_tree.h"
#include "floater_fixture.h"
#include "store/qdb.h"

namespace {

using floater_testing::DragAndDrop;
using floater_testing::FloaterTest;

// Common ground for the drops: a tree with one category whose name holds a byte that is not UTF-8,
// and a helper that drops files on that category.
class FloaterOtherEncodingsTest : public FloaterTest {
  protected:
    // The floater over a tree whose one category was written in Windows-1252.
    TFloaterForm& StartInBuero() {
        // The byte FC is the letter ü in Windows-1252. Alone it is not valid UTF-8, so the floater
        // has to decode it for display and still keep the byte for its keys.
        WriteFile(DataFolder() + "corrim.tre",
                  "B\xFC"
                  "ro\r\n");
        TFloaterForm& form = Start();
        // Switches from the face to the tree page, as DropFiles aims at a tree item by its place
        // on the screen.
        form.ToggleFloater1Click();
        return form;
    }
    // Drops all paths at once on the middle of the first category, so the tree must be showing and
    // hold at least one item. Settle() then lets the work left over from the drop finish before
    // anything is checked.
    void DropFiles(TFloaterForm& form, const std::vector<std::string>& paths) {
        QTreeWidget& tree = form.TreeView1();
        DragAndDrop(tree.viewport(), *FileUriListData(paths),
                    tree.visualItemRect(tree.topLevelItem(0)).center());
        Settle();
    }
    std::string Db() const { return DataFolder() + "corrim.db"; }
};

TEST_F(FloaterOtherEncodingsTest, DroppedFilesAreStoredAsUtf8WithEveryLetterKept) {
    TFloaterForm& form = StartInBuero();
    // On the screen the name has the real letter, while the keys checked below still hold the
    // single byte FC.
    EXPECT_EQ(form.TreeView1().topLevelItem(0)->text(0), QStringLiteral("B\u00FCro"));
    std::vector<std::string> paths;
    for (const SourceBytesCase& c : SourceBytesTable()) {
        // The case's own label becomes the file name, so each stored document can be found again
        // by its key.
        paths.push_back(dir_.File(std::string(c.what) + ".txt"));
        WriteFile(paths.back(), c.source);
    }
    DropFiles(form, paths);
    const auto stored = StoredDocuments(Db());
    // Equal counts mean that no file was lost and none was stored twice; the loop below then looks
    // at each one.
    ASSERT_EQ(stored.size(), SourceBytesTable().size());
    for (const SourceBytesCase& c : SourceBytesTable()) {
        // The category keeps its stored bytes in the key.
        const std::string key =
            "B\xFC"
            "ro_" +
            std::string(c.what) + ".txt";
        ASSERT_TRUE(stored.contains(key)) << c.what;
        EXPECT_EQ(stored.at(key).text, c.imported) << c.what;
    }
}

TEST_F(FloaterOtherEncodingsTest, EachDroppedFileBecomesOneDocumentAndNoOtherFileIsRead) {
    TFloaterForm& form = StartInBuero();
    const std::string folder = dir_.File("drop");
    std::filesystem::create_directories(folder);
    std::vector<std::string> paths;
    for (const FileNameCase& c : FileNameTable()) {
        paths.push_back(folder + "/" + c.fileName);
        WriteFile(paths.back(), c.what);
    }
    // The decoys lie in the same folder but are not part of the drop. They would raise the number
    // of stored documents if the floater read files it was not given.
    for (const std::string& decoy : DecoyFileNames()) WriteFile(folder + "/" + decoy, "decoy");
    // A file with NUL bytes is no text file: it is named in a message, the others stored.
    paths.insert(paths.begin() + 2, folder + "/picture.png");
    // The length 6 is given because a plain string literal would end at its first NUL: one byte,
    // the three letters PNG and two NULs. The file is third in the drop, so the floater has to go
    // on past it.
    WriteFile(paths[2], std::string("\x89PNG\0\0", 6));
    messages_.ExpectShow("The file \"" + paths[2] + "\" is not a text file; it was not imported.");
    DropFiles(form, paths);
    EXPECT_TRUE(messages_.Done());
    // One sound for the whole drop, not one for each file, and the refused picture does not
    // silence it.
    EXPECT_EQ(sounds_.played, std::vector<std::string>{"ADDED"});

    const auto stored = StoredDocuments(Db());
    // The count leaves out the picture and the decoys.
    EXPECT_EQ(stored.size(), FileNameTable().size());
    for (const FileNameCase& c : FileNameTable()) {
        const std::string key =
            "B\xFC"
            "ro_" +
            c.documentName;
        ASSERT_TRUE(stored.contains(key)) << c.what;
        // The files were written without a line end, and the stored text has one added.
        EXPECT_EQ(stored.at(key).text, std::string(c.what) + "\r\n") << c.what;
        // Each header has seven lines, and the first is the document's name without its category.
        EXPECT_EQ(common::SplitHeaderLines(stored.at(key).header).size(), 7u) << c.what;
        EXPECT_EQ(common::SplitHeaderLines(stored.at(key).header)[0], c.documentName) << c.what;
    }
}

TEST_F(FloaterOtherEncodingsTest, TextIsStoredExactlyAsDropped) {
    WriteFile(DataFolder() + "corrim.tre", "Work\r\n");
    TFloaterForm& form = Start();
    // QPlainTextEdit::toPlainText() turns the no-break space into a blank, and U+2028, U+2029,
    // U+FDD0 and U+FDD1 into line feeds. A save that took an unedited text from the editor would
    // lose all five, so this string shows that the dropped text itself is stored.
    const QString text = QStringLiteral("a\u00A0b\u2028c\nd\u00E9\u2029e\uFDD0f\uFDD1g\rh");
    auto data = std::make_unique<QMimeData>();
    data->setData("text/plain;charset=utf-8", text.toUtf8());
    DragAndDrop(form.findChild<QWidget*>("DropPanel"), *data);
    ASSERT_TRUE(importer_->isVisible());
    importer_->description().setText("Dropped");
    importer_->BitBtn1Click();
    // Only line ends change: the LF after c and the lone CR after g both become CR LF. The literal
    // is broken after the escapes because a following b, c, e or f would be read as one more hex
    // digit.
    EXPECT_EQ(StoredDocuments(Db()).at("Work_Dropped").text,
              "a\xC2\xA0"
              "b\xE2\x80\xA8"
              "c\r\nd\xC3\xA9\xE2\x80\xA9"
              "e\xEF\xB7\x90"
              "f\xEF\xB7\x91"
              "g\r\nh");
}

// Edited in the importer, the text is stored as the importer holds it.
TEST_F(FloaterOtherEncodingsTest, TextEditedInTheImporterIsStoredAsEdited) {
    WriteFile(DataFolder() + "corrim.tre", "Work\r\n");
    TFloaterForm& form = Start();
    auto data = std::make_unique<QMimeData>();
    data->setData("text/plain;charset=utf-8", QByteArray("one\ntwo"));
    DragAndDrop(form.findChild<QWidget*>("DropPanel"), *data);
    ASSERT_TRUE(importer_->isVisible());
    // The added "!" makes the editor's text differ from the dropped one, so the stored result
    // shows which of the two was used.
    importer_->colormemo1().moveCursor(QTextCursor::End);
    importer_->colormemo1().insertPlainText("!");
    importer_->description().setText("Dropped");
    importer_->BitBtn1Click();
    EXPECT_EQ(StoredDocuments(Db()).at("Work_Dropped").text, "one\r\ntwo!");
}

TEST_F(FloaterOtherEncodingsTest, ATextThatNeverArrivedIsReportedAndNothingIsStored) {
    WriteFile(DataFolder() + "corrim.tre", "Work\r\n");
    TFloaterForm& form = Start();
    // The error is the only thing that may happen: the dialog stays hidden and no database file is
    // created.
    messages_.ExpectError("The dropped text could not be read.");
    TextNeverHandedOver data;
    DragAndDrop(form.findChild<QWidget*>("DropPanel"), data);
    Settle();
    EXPECT_TRUE(messages_.Done());
    EXPECT_FALSE(importer_->isVisible());
    EXPECT_FALSE(std::filesystem::exists(Db()));
}

}  // namespace
