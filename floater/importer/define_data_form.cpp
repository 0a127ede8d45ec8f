#include "floater/importer/define_data_form.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTreeWidget>

#include "floater/tree/floater_tree.h"
#include "floater/window/floater_form.h"
#include "platform/document_text.h"

namespace {

// The floater's text field: Arial of 13 pixels, lines as long as they are.
QPlainTextEdit* MakeMemo() {
    auto* memo = new QPlainTextEdit;
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont font("Arial");
    font.setPixelSize(13);
    memo->setFont(font);
    return memo;
}

}  // namespace

TDefineDataForm::TDefineDataForm(TFloaterForm& floater)
    : platform::DocumentImporterForm({.memo = MakeMemo(),
                                      .saveCaption = "&Save",
                                      // The user may edit the text before naming it.
                                      .textFirst = true,
                                      .lockWait = &floater.LockWaiting()},
                                     nullptr),
      floater_(floater) {
    KeepOnTop.SetKTop(false);
}

TDefineDataForm::~TDefineDataForm() = default;

void TDefineDataForm::Fill(const std::string& text) {
    colormemo1().setPlainText(platform::EditorTextOf(text));
    dropped_ = text;
    filled_ = colormemo1().document()->toRawText();
    description().clear();
    if (isVisible()) {
        raise();
        activateWindow();
    } else {
        show();
    }
}

void TDefineDataForm::FormShow() {
    KeepOnTop.SetKTop(true);
    QTreeWidget& tree = DMTreeView1();
    floater::FillTree(tree, floater::TreeNodes(floater_.TreeView1()), floater_.FolderIcon());
    tree.expandAll();
    if (const QTreeWidgetItem* selected = floater_.SelectedCategory()) {
        if (QTreeWidgetItem* copy = floater::FindCategory(tree, floater::GetCategoryPath(selected),
                                                          floater_.FolderIcon())) {
            tree.setCurrentItem(copy);
        }
    }
}

void TDefineDataForm::FormClose() {
    const std::string path = floater::GetCategoryPath(DMTreeView1().currentItem());
    if (QTreeWidgetItem* item =
            floater::FindCategory(floater_.TreeView1(), path, floater_.FolderIcon())) {
        floater_.TreeView1().setCurrentItem(item);
    }
    const QTextDocument& memo = *colormemo1().document();
    floater_.Documents().AddNewDocument(path, description().text().toStdString(),
                                        memo.toRawText() == filled_
                                            ? platform::StoredTextOf(dropped_)
                                            : platform::DocumentTextOf(memo));
    floater_.ReportWrittenBeside();
}
