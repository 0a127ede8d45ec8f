/*
 * Sets up the generated window description on a bare QMainWindow, with none of the main form's own
 * code, and checks the names, sizes and starting states that come from the description itself. The
 * one part added by hand is the document list's model, which the column checks need.
 */
#include <gtest/gtest.h>

#include <QFrame>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTreeWidget>

#include "organizer/documents/document_list_model.h"
#include "ui_main_form.h"

namespace {

// The main window's description carries the component names that its code looks up.
TEST(MainFormTest, DescriptionHoldsTheNamedComponents) {
    QMainWindow window;
    Ui::TForm1 ui;
    ui.setupUi(&window);

    EXPECT_EQ(window.objectName(), "TForm1");
    EXPECT_EQ(window.size(), QSize(664, 407));
    EXPECT_EQ(ui.ButtonPanel1->maximumHeight(), 57);
    EXPECT_EQ(ui.DocumentSplitter->orientation(), Qt::Vertical);
    EXPECT_EQ(ui.CategorySplitter->orientation(), Qt::Horizontal);
    EXPECT_EQ(ui.TreeView1->indentation(), 19);
    EXPECT_TRUE(ui.CatRenameEdit->isHidden());
    // The list shows the model of the document list: its columns are the model's.
    const common::DateTimeTextFormat shown(QLocale(QLocale::English, QLocale::UnitedStates));
    // setModel() takes no ownership. The model is declared after the window, so it is destroyed
    // first, and a Qt view lets go of a model that is destroyed before it.
    DocumentListModel rows(shown);
    ui.PZListView->setModel(&rows);
    EXPECT_EQ(ui.PZListView->header()->count(), 5);
    EXPECT_EQ(ui.PZListView->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_EQ(ui.PZListView->model()->headerData(0, Qt::Horizontal).toString(), "Document Name");
    // The notebook must open on the page that holds the memo.
    EXPECT_EQ(ui.Notebook1->currentWidget()->objectName(), "Memo");
    EXPECT_EQ(ui.MemoPadToolBar->maximumHeight(), 28);
    EXPECT_EQ(ui.PlusGutter1->maximumWidth(), 33);
    EXPECT_NE(ui.MemoPad, nullptr);
    EXPECT_EQ(ui.LblOverwrite->text(), "INSERT");
    EXPECT_EQ(window.statusBar(), ui.StatusBar);
    EXPECT_EQ(window.menuBar(), ui.MainMenu1);
}

}  // namespace
