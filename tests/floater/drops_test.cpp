/*
 * Sends Qt drag events to the floater's face, tree and link panel and checks what reaches the
 * databases, the importer form and the drag's source. Files end up as documents under the category
 * at the drop point, web links open the importer, and mail links go to the link database. Refused
 * drops must leave the database without records and report an ignored action. Message boxes are
 * scripted before the drop that raises them, and events are processed afterwards so that queued
 * boxes can appear.
 */
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <QUrl>

#include "../common/stored_items.h"
#include "common/document_record.h"
#include "common/link_store.h"
#include "floater/settings/popup_settings.h"
#include "floater_fixture.h"
#include "store/qdb.h"

namespace {

using floater_testing::DragAndDrop;
using floater_testing::FloaterTest;

std::unique_ptr<QMimeData> Files(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths) urls.push_back(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// Offers the link in two formats: a URI list, whose lines end with CR LF, and _NETSCAPE_URL, which
// carries the address and the title separated by a line feed. The title is present only in the
// second.
std::unique_ptr<QMimeData> Link(const QByteArray& url, const QByteArray& title) {
    auto data = std::make_unique<QMimeData>();
    data->setData("text/uri-list", url + "\r\n");
    data->setData("_NETSCAPE_URL", url + "\n" + title);
    return data;
}

QWidget* Named(QWidget& form, const char* name) {
    return form.findChild<QWidget*>(name);
}

TEST_F(FloaterTest, FilesDraggedOverTheFaceGoIntoTheCategoryUnderThePointer) {
    WriteFile(DataFolder() + "corrim.tre", "Work\r\nHome\r\n");
    WriteFile(dir_.File("a_b.txt"), "one\ntwo");
    TFloaterForm& form = Start();
    // A position of the test's own choosing, so that the return to it can be checked at the end.
    form.move(20, 30);
    const auto files = Files({QString::fromStdString(dir_.File("a_b.txt"))});

    QWidget* face = Named(form, "DropPanel");
    // Enter and move are sent by hand because DragAndDrop would also drop on the face. Here the
    // drag only hovers there, which must already turn the window to the tree page.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, files.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(face, &enter);
    QDragMoveEvent over(QPoint(5, 5), Qt::CopyAction, files.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(face, &over);
    ASSERT_EQ(form.PageIndex(), floater::kTreePage);
    EXPECT_TRUE(form.SwitchedForFiles());
    // The pointer leaves the face before it reaches the tree, and the tree page has to stay open
    // for the drop that follows.
    QDragLeaveEvent leave;
    QApplication::sendEvent(face, &leave);

    QTreeWidget& tree = form.TreeView1();
    const QRect home = tree.visualItemRect(tree.topLevelItem(1));
    EXPECT_EQ(DragAndDrop(tree.viewport(), *files, home.center()), Qt::CopyAction);
    const auto records = StoredItems(DataFolder() + "corrim.db");
    ASSERT_EQ(records.size(), 1u);
    // The key is the category, an underscore and the file name, whose own underscore has become a
    // blank: a_b.txt under Home is stored as "Home_a b.txt". The text gets CR LF after every line,
    // including the last, which had no line end.
    EXPECT_EQ(common::DecodeDocumentRecord(records.at("Home_a b.txt")).text, "one\r\ntwo\r\n");
    EXPECT_EQ(sounds_.played, std::vector<std::string>{"ADDED"});
    // Back to the face, at its former place.
    EXPECT_EQ(form.PageIndex(), floater::kFacePage);
    EXPECT_FALSE(form.SwitchedForFiles());
    EXPECT_EQ(form.pos(), QPoint(20, 30));
}

// Files dropped while the organizer holds the database for longer than the wait: none is
// stored, and the floater says so.
TEST_F(FloaterTest, FilesDroppedWhileTheDatabaseIsHeldAreNotStored) {
    WriteFile(DataFolder() + "corrim.tre", "Work\r\n");
    WriteFile(dir_.File("a.txt"), "a");
    WriteFile(dir_.File("b.txt"), "b");
    TFloaterForm& form = Start();
    const auto files = Files(
        {QString::fromStdString(dir_.File("a.txt")), QString::fromStdString(dir_.File("b.txt"))});
    fileio::DatabaseLocks organizer(fileio::FileEnv::Default(), {}, {});
    // Held until the test ends, so the window's wait of 50 ms from the fixture is bound to run
    // out. Declared after organizer, it is destroyed first, while the object it was taken from
    // still exists.
    fileio::DatabaseLock held(organizer, DataFolder() + "corrim.db");
    messages_.ExpectError(
        "The dropped files were not stored. The database is in use by another program; try "
        "again.");
    QTreeWidget& tree = form.TreeView1();
    DragAndDrop(tree.viewport(), *files, tree.visualItemRect(tree.topLevelItem(0)).center());
    Settle();
    EXPECT_TRUE(messages_.Done());
    // The database file is not even created, since the lock could not be had.
    EXPECT_FALSE(std::filesystem::exists(DataFolder() + "corrim.db"));
    EXPECT_TRUE(sounds_.played.empty());
}

// A drop of files none of which is text stores nothing: its source is told so, so that a
// move keeps the files.
TEST_F(FloaterTest, FilesOfWhichNoneIsStoredAreADropIgnored) {
    WriteFile(DataFolder() + "corrim.tre", "Work\r\n");
    // The size is given because the literal contains zero bytes; without it the string would end
    // after the four bytes before the first zero.
    WriteFile(dir_.File("picture.png"), std::string("\x89PNG\0\0", 6));
    TFloaterForm& form = Start();
    form.ToggleFloater1Click();
    QTreeWidget& tree = form.TreeView1();
    messages_.ExpectShow("The file \"" + dir_.File("picture.png") +
                         "\" is not a text file; it was not imported.");
    // The action reported to the source matters as much as the empty database: with a copy or move
    // reported, a source that moves files could delete one that was never stored.
    EXPECT_EQ(
        DragAndDrop(tree.viewport(), *Files({QString::fromStdString(dir_.File("picture.png"))}),
                    tree.visualItemRect(tree.topLevelItem(0)).center()),
        Qt::IgnoreAction);
    Settle();
    EXPECT_TRUE(messages_.Done());
    EXPECT_TRUE(StoredItems(DataFolder() + "corrim.db").empty());
}

// No category file is written here, so the tree has no row to take the drop and the message must
// be announced beforehand.
TEST_F(FloaterTest, ADropOnTheTreeWithoutCategoriesIsRefused) {
    TFloaterForm& form = Start();
    form.ToggleFloater1Click();
    WriteFile(dir_.File("x.txt"), "x");
    messages_.ExpectShow("No category selected");
    // Nothing was stored: a move keeps its file.
    EXPECT_EQ(DragAndDrop(form.TreeView1().viewport(),
                          *Files({QString::fromStdString(dir_.File("x.txt"))})),
              Qt::IgnoreAction);
    Settle();
    EXPECT_FALSE(std::filesystem::exists(DataFolder() + "corrim.db"));
    EXPECT_TRUE(sounds_.played.empty());
}

TEST_F(FloaterTest, ALinkOnTheFaceOpensTheImporterWithTitleAndLinkOnTheTreeWithTheBareLink) {
    WriteFile(DataFolder() + "corrim.tre", "Work\r\n");
    TFloaterForm& form = Start();
    DragAndDrop(Named(form, "DropPanel"), *Link("https://example.org/", "Example"));
    ASSERT_TRUE(importer_->isVisible());
    // A drop on the face joins title and address with " - ", while the later drop on the tree
    // passes the address alone.
    EXPECT_EQ(importer_->colormemo1().toPlainText(), "Example - https://example.org/");
    EXPECT_EQ(importer_->DMTreeView1().currentItem()->text(0), "Work");

    // Text left over from the first link; the second drop must clear it rather than carry it into
    // a new document.
    importer_->description().setText("kept?");
    form.ToggleFloater1Click();
    DragAndDrop(form.TreeView1().viewport(), *Link("https://example.org/b", "B"));
    EXPECT_EQ(importer_->colormemo1().toPlainText(), "https://example.org/b");
    EXPECT_EQ(importer_->description().text(), "");
}

TEST_F(FloaterTest, AMailLinkOnTheLinkPanelIsStoredLowerCasedAndADropAgainReplacesItsName) {
    TFloaterForm& form = Start();
    DragAndDrop(Named(form, "EmailPanel"), *Link("mailto:Joe@Example.COM", "Joe"));
    DragAndDrop(Named(form, "EmailPanel"), *Link("MAILTO:joe@example.com", "Joe Bloggs"));
    const auto records = StoredItems(DataFolder() + "links.db");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.at("joe@example.com"), common::EncodeLinkRecord({"Joe Bloggs", {}}));
    EXPECT_EQ(sounds_.played.size(), 2u);
}

TEST_F(FloaterTest, TheContextMenuTakesTheRowUnderThePointerAndPastesTheClipboard) {
    WriteFile(DataFolder() + "corrim.tre", "Work\r\nHome\r\n");
    TFloaterForm& form = Start();
    form.ToggleFloater1Click();
    QTreeWidget& tree = form.TreeView1();
    // The popup takes a global position, so the centre of the row is mapped from the tree's
    // viewport, the widget its item rectangles refer to.
    form.PopupMenu1Popup(
        tree.viewport()->mapToGlobal(tree.visualItemRect(tree.topLevelItem(1)).center()));
    form.PopupMenu1().close();
    EXPECT_EQ(form.SelectedCategory()->text(0), "Home");
    // Below the last row the selection stays.
    form.PopupMenu1Popup(tree.viewport()->mapToGlobal(QPoint(5, tree.viewport()->height() - 2)));
    form.PopupMenu1().close();
    EXPECT_EQ(form.SelectedCategory()->text(0), "Home");

    QGuiApplication::clipboard()->setText("from the clipboard");
    // The action is found by its object name and triggered after the menu has closed, so it has to
    // work from the selection the popup left behind, which is Home.
    form.PopupMenu1().findChild<QAction*>("CreateDocumentfromClipboard1")->trigger();
    ASSERT_TRUE(importer_->isVisible());
    EXPECT_EQ(importer_->colormemo1().toPlainText(), "from the clipboard");
    EXPECT_EQ(importer_->DMTreeView1().currentItem()->text(0), "Home");
}

}  // namespace
