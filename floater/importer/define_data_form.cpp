/*
 * Takes a text from drop to stored document, with the category passed between two trees as a path.
 * Fill loads the memo and remembers the text in two forms, FormShow copies the floater's tree and
 * selection, and FormClose writes the choice back and stores the document. Fill must come first,
 * because FormClose compares the memo with what Fill remembered.
 */
#include "floater/importer/define_data_form.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTreeWidget>

#include "floater/records/floater_documents.h"
#include "floater/records/written_beside.h"
#include "floater/tree/floater_tree.h"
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

TDefineDataForm::TDefineDataForm(QTreeWidget& floaterTree, const QIcon& folderIcon,
                                 floater::FloaterDocuments& documents, platform::LockWait& lockWait)
    : platform::DocumentImporterForm({.memo = MakeMemo(),
                                      .saveCaption = "&Save",
                                      // The user may edit the text before naming it.
                                      .textFirst = true,
                                      .lockWait = &lockWait},
                                     nullptr),
      floaterTree_(floaterTree),
      folderIcon_(folderIcon),
      documents_(documents) {
    // Stays off until FormShow turns it on.
    KeepOnTop.SetKTop(false);
}

TDefineDataForm::~TDefineDataForm() = default;

void TDefineDataForm::Fill(const std::string& text) {
    colormemo1().setPlainText(platform::EditorTextOf(text));
    dropped_ = text;
    // Read back from the memo after it is set, not taken from text: raw text separates paragraphs
    // with a character of its own, so an untouched memo could differ from the dropped string.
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
    floater::FillTree(tree, floater::TreeNodes(floaterTree_), folderIcon_);
    tree.expandAll();
    if (const QTreeWidgetItem* selected = floaterTree_.currentItem()) {
        // The two trees have separate items, so the selection is carried over by path. If the path
        // is not found, no category is chosen here.
        if (QTreeWidgetItem* copy =
                floater::FindCategory(tree, floater::GetCategoryPath(selected), folderIcon_)) {
            tree.setCurrentItem(copy);
        }
    }
}

void TDefineDataForm::FormClose() {
    const std::string path = floater::GetCategoryPath(DMTreeView1().currentItem());
    if (QTreeWidgetItem* item = floater::FindCategory(floaterTree_, path, folderIcon_)) {
        floaterTree_.setCurrentItem(item);
    }
    const QTextDocument& memo = *colormemo1().document();
    documents_.AddNewDocument(path, description().text().toStdString(),
                              memo.toRawText() == filled_ ? platform::StoredTextOf(dropped_)
                                                          : platform::DocumentTextOf(memo));
    floater::ReportWrittenBeside(documents_);
}
