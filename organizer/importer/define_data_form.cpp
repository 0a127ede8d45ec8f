/*
 * Lets the user file a new text under a category, with the text in a memo and the categories in a
 * tree. FormShow rebuilds the tree from the shared category state, CategoryChosen checks the
 * choice against that state again, and FormClose hands over to OnSave, whose owner can read the
 * text and ChosenCategoryPath.
 */
#include "organizer/importer/define_data_form.h"

#include <QLineEdit>
#include <QTreeWidget>

#include "organizer/categories/category_tree_view.h"
#include "organizer/category_tree_state.h"
#include "organizer/editor/memo_edit.h"
#include "platform/bitmaps.h"

TDefineDataForm::TDefineDataForm(const CategoryTreeState& categories, platform::LockWait* lockWait,
                                 QWidget* parent)
    : platform::DocumentImporterForm(
          {.memo = new MemoEdit, .saveCaption = "OK", .textFirst = false, .lockWait = lockWait},
          parent),
      categories_(categories),
      folderIcon_(platform::LoadBitmap(platform::kFolderBitmap)) {}

TDefineDataForm::~TDefineDataForm() = default;

TextEditor& TDefineDataForm::colormemo1() const {
    // The cast relies on the constructor having given the base a MemoEdit.
    return static_cast<MemoEdit&>(Memo());
}

void TDefineDataForm::ShowBeside(const std::string& text) {
    // A new document: its paragraphs end with CR LF, as stored texts do.
    colormemo1().SetText(text, TextEditor::Ends::CrLf);
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    setModal(false);
    show();
    raise();
    activateWindow();
}

bool TDefineDataForm::ShowModal() {
    // Shown beside the window before: it comes back as a modal one.
    if (isVisible()) hide();
    return exec() == QDialog::Accepted;
}

std::string TDefineDataForm::ChosenCategoryPath() const {
    return CategoryPathOf(DMTreeView1().currentItem());
}

void TDefineDataForm::FormShow() {
    QTreeWidget& tree = DMTreeView1();
    FillCategoryTree(tree, categories_.Categories(), folderIcon_);
    // Both category queries read the current item, so it is cleared first: with no category
    // selected in the main window, none counts as chosen here.
    tree.setCurrentItem(nullptr);
    tree.clearSelection();
    if (const std::optional<std::string>& selected = categories_.Selected()) {
        SelectCategoryItem(tree, LookupCategory(tree, *selected));
    }
}

bool TDefineDataForm::CategoryChosen() const {
    const QTreeWidgetItem* chosen = DMTreeView1().currentItem();
    return chosen != nullptr && categories_.Holds(CategoryPathOf(chosen));
}

void TDefineDataForm::FormClose() {
    // Calling an empty std::function would throw, so an unset OnSave is skipped.
    if (OnSave) OnSave();
}
