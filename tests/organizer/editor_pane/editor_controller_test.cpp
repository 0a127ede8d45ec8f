// The editor pane's controller over real widgets on a fixed font and size.
#include "organizer/editor_pane/editor_controller.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/date_time_text.h"
#include "organizer/documents/document_list_model.h"
#include "organizer/documents/document_list_state.h"
#include "organizer/documents/open_document.h"
#include "organizer/editor/memo_edit.h"
#include "organizer/editor/memo_gutter.h"
#include "organizer/files_chooser.h"
#include "text_engines/style_codes.h"

namespace {

// Hands back the files a test has put in.
class ChosenFiles : public FilesChooser {
  public:
    std::vector<std::string> ChooseFiles() override { return files; }
    std::vector<std::string> files;
};

class EditorControllerTest : public ::testing::Test {
  protected:
    EditorControllerTest() {
        auto* layout = new QHBoxLayout(&window);
        auto* gutter = new MemoGutter;
        gutter->setFixedWidth(33);
        memo = new MemoEdit;
        memo->setFont(QFont("DejaVu Sans", 10));
        layout->addWidget(gutter);
        layout->addWidget(memo);
        EditorController::Widgets w;
        w.memo = memo;
        w.gutter = gutter;
        w.gutterBtn = new QToolButton(&window);
        for (auto& button : w.styleBtns) {
            button = new QToolButton(&window);
            button->setCheckable(true);
        }
        for (QLabel** label : {&w.lblOffset, &w.lblPar, &w.lblLine, &w.lblCol, &w.lblOverwrite}) {
            *label = new QLabel(&window);
        }
        w.lblOverwrite->setText("INSERT");
        w.printBtn = new QToolButton(&window);
        w.saveBtn = new QToolButton(&window);
        w.saveItem = new QAction(&window);
        widgets = w;
        // Two listed documents, the first of them open.
        model.AddRows(
            {DocumentRow{.key = "Work_A", .name = "A"}, DocumentRow{.key = "Work_B", .name = "B"}});
        open.Open("Work_A", model.RowId(0));
        SelectRows(1);
        controller = std::make_unique<EditorController>(list, chosen, w);
        QObject::connect(controller.get(), &EditorController::linkClicked,
                         [this](const std::string& target) { opened.push_back(target); });
        QObject::connect(controller.get(), &EditorController::numberClicked,
                         [this](const std::string& number) { dialled.push_back(number); });
        window.resize(260, 200);
        window.show();
        memo->setFocus();
    }

    std::vector<std::string> Panel() const {
        std::vector<std::string> out;
        for (QLabel* l : {widgets.lblOffset, widgets.lblPar, widgets.lblLine, widgets.lblCol}) {
            out.push_back(l->text().toStdString());
        }
        return out;
    }
    using Panel4 = std::vector<std::string>;

    // Selects the first `count` rows of the list.
    void SelectRows(int count) {
        list.Selection().clearSelection();
        for (int row = 0; row < count; ++row) list.SetSelected(row, true);
    }

    const common::DateTimeTextFormat shown{QLocale(QLocale::English, QLocale::UnitedStates)};
    DocumentListModel model{shown};
    OpenDocument open;
    DocumentListState list{model, open};
    QWidget window;
    MemoEdit* memo = nullptr;
    EditorController::Widgets widgets;
    std::unique_ptr<EditorController> controller;
    std::vector<std::string> opened;
    std::vector<std::string> dialled;
    ChosenFiles chosen;
};

// The panel follows keys: a paragraph end counts two in the offset, and moving down inside a
// wrapped paragraph raises the line but not the paragraph.
TEST_F(EditorControllerTest, PositionPanelFollowsTheCaret) {
    memo->SetText("");
    controller->MemoPadSelMove();
    EXPECT_EQ(Panel(), (Panel4{"0", "1", "1", "1"}));
    memo->SetText("ab\r\nc");
    QTest::keyClick(memo, Qt::Key_Down);
    EXPECT_EQ(Panel(), (Panel4{"4", "2", "2", "1"}));
    std::string longText = "start";
    for (int i = 0; i < 40; ++i) longText += " word";
    memo->SetText(longText);
    QTest::keyClick(memo, Qt::Key_Down);
    QTest::keyClick(memo, Qt::Key_End);
    const Panel4 after = Panel();
    EXPECT_EQ(after[1], "1");
    EXPECT_GT(std::stoi(after[2]), 1);
}

// Save (button and menu item) needs an edit, Print some text, and both exactly one selected
// row: with several rows the editor shows no one document, even while it holds an edit.
TEST_F(EditorControllerTest, SaveAndPrintAreOfferedForOneSelectedRowOnly) {
    struct Case {
        int rows;
        const char* text;
        bool modified;
        bool save;
        bool print;
    };
    const Case cases[] = {
        {1, "x", true, true, true},   {2, "x", true, false, false}, {0, "x", true, false, false},
        {1, "x", false, false, true}, {1, "", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, text '" << c.text << "'");
        SelectRows(c.rows);
        memo->SetText(c.text);
        memo->SetModified(c.modified);
        controller->MemoPadSelMove();
        EXPECT_EQ(widgets.saveBtn->isEnabled(), c.save);
        EXPECT_EQ(widgets.saveItem->isEnabled(), c.save);
        EXPECT_EQ(widgets.printBtn->isEnabled(), c.print);
    }
    // The mark set by typing, with two rows and then one.
    memo->SetModified(false);
    SelectRows(2);
    QTest::keyClicks(memo, "y");
    EXPECT_FALSE(widgets.saveBtn->isEnabled());
    SelectRows(1);
    QTest::keyClick(memo, Qt::Key_Left);
    EXPECT_TRUE(widgets.saveBtn->isEnabled());
    EXPECT_TRUE(widgets.saveItem->isEnabled());
}

TEST_F(EditorControllerTest, StyleButtonsFollowTheCaret) {
    memo->SetText("");
    controller->StyleBtnClick(text_engines::kBoldCode);
    QTest::keyClicks(memo, "x");
    EXPECT_EQ(memo->Text(), "\x02x\x02");
    EXPECT_TRUE(widgets.styleBtns[0]->isChecked());
    QTest::keyClick(memo, Qt::Key_End);
    EXPECT_FALSE(widgets.styleBtns[0]->isChecked());
}

// The H caption is drawn red, except while the button is greyed out with the others.
TEST_F(EditorControllerTest, TheHighlightCaptionIsRedOnlyWhileItCanBePressed) {
    QAbstractButton* h = widgets.styleBtns[3];
    h->setText("H");
    h->resize(24, 24);
    auto reddish = [h] {
        const QImage shown = h->grab().toImage();
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 100 && c.blue() < 100) return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(reddish());
    h->setEnabled(false);
    EXPECT_FALSE(reddish());
    // The other captions keep the usual text colour.
    EXPECT_EQ(widgets.styleBtns[0]->palette().color(QPalette::Disabled, QPalette::ButtonText),
              h->palette().color(QPalette::Disabled, QPalette::ButtonText));
}

TEST_F(EditorControllerTest, OverwriteLabelFollowsTheModeHoweverSwitched) {
    QTest::keyClick(memo, Qt::Key_Insert);
    EXPECT_EQ(widgets.lblOverwrite->text(), "OVERWRITE");
    QTest::mouseClick(widgets.lblOverwrite, Qt::LeftButton);
    EXPECT_EQ(widgets.lblOverwrite->text(), "INSERT");
    EXPECT_FALSE(memo->Overwrite());
}

TEST_F(EditorControllerTest, HotSpotClicksOpenDialOrDoNothing) {
    controller->MemoPadContext(1001, "www.example.com");
    controller->MemoPadContext(1015, "FILE:///tmp/My%20Files/A.TXT");
    controller->MemoPadContext(7001, "#:555 ");
    controller->MemoPadContext(7000, "[Name]");
    EXPECT_EQ(opened, (std::vector<std::string>{"http://www.example.com", "/tmp/My Files/A.TXT"}));
    EXPECT_EQ(dialled, (std::vector<std::string>{"#:555 "}));
}

// Links to the chosen files follow one another at the caret, the first replacing the
// selection; a cancelled choice inserts nothing.
TEST_F(EditorControllerTest, InsertHotLinkToFiles) {
    memo->SetText("<sel>");
    memo->selectAll();
    chosen.files = {"/tmp/a b.txt", "/tmp/c.txt"};
    controller->InsertHotlinktoFilePopClick();
    EXPECT_EQ(memo->Text(), "file:///tmp/a%20b.txtfile:///tmp/c.txt");
    chosen.files.clear();
    controller->InsertHotlinktoFilePopClick();
    EXPECT_EQ(memo->Text(), "file:///tmp/a%20b.txtfile:///tmp/c.txt");
    // A name that is not UTF-8 keeps its bytes, escaped, and gains no U+FFFD.
    memo->SetText("");
    chosen.files = {"/tmp/caf\xE9.txt"};
    controller->InsertHotlinktoFilePopClick();
    EXPECT_EQ(memo->Text(), "file:///tmp/caf%E9.txt");
}

// The gutter numbers the display lines it shows and marks the bookmarked one; clearing the
// bookmarks leaves the modified flag alone.
TEST_F(EditorControllerTest, GutterShowsLinesAndBookmarks) {
    memo->SetText("one\r\ntwo\r\nthree");
    memo->SetModified(false);
    memo->SetCaretDisplayLine(1);
    QTest::keyClick(memo, Qt::Key_4, Qt::ControlModifier | Qt::ShiftModifier);
    const auto rows = widgets.gutter->VisibleRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].number, 2);
    EXPECT_EQ(rows[1].bookmark, 4);
    EXPECT_LT(rows[0].top, rows[1].top);
    memo->SetModified(false);
    controller->ClearBookmarks1Click();
    EXPECT_EQ(widgets.gutter->VisibleRows()[1].bookmark, -1);
    EXPECT_FALSE(memo->Modified());
}

struct DropCase {
    const char* name;
    std::function<void(QMimeData&)> fill;
    std::string inserted;
};

class EditorDropTest : public EditorControllerTest,
                       public ::testing::WithParamInterface<DropCase> {};

// A drop lands at the caret that the drag put under the mouse: a link with its title, files as
// file links one a line, anything else as it came.
TEST_P(EditorDropTest, DropInsertsByKind) {
    memo->SetText("");
    QMimeData data;
    GetParam().fill(data);
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(memo->viewport(), &drop);
    EXPECT_EQ(memo->Text(), GetParam().inserted);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EditorDropTest,
    ::testing::Values(
        DropCase{"LinkWithTitle",
                 [](QMimeData& d) {
                     d.setData("text/uri-list", "http://x.org/\r\n");
                     d.setData("_NETSCAPE_URL", "http://x.org/\nHome");
                 },
                 "Home - http://x.org/ "},
        DropCase{
            "Files",
            [](QMimeData& d) {
                d.setUrls({QUrl::fromLocalFile("/tmp/a b.txt"), QUrl::fromLocalFile("/tmp/c")});
            },
            "file:///tmp/a%20b.txt\r\nfile:///tmp/c\r\n"},
        DropCase{"FileNameNotUtf8",
                 [](QMimeData& d) { d.setData("text/uri-list", "file:///tmp/caf%E9.txt\r\n"); },
                 "file:///tmp/caf%E9.txt\r\n"},
        DropCase{"Text", [](QMimeData& d) { d.setText("hello"); }, "hello"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
