#include "organizer/importer/define_data_form.h"

#include <QLineEdit>
#include <QShowEvent>
#include <QTreeWidget>

#include "organizer/categories/category_tree_view.h"
#include "organizer/editor/memo_edit.h"
#include "platform/application.h"
#include "platform/bitmaps.h"
#include "platform/name_field.h"
#include "ui_document_importer_form.h"

namespace {

void ShowMessage(const std::string& text) {
    if (platform::Application* app = platform::Application::Instance()) app->messages().Show(text);
}

}  // namespace

TDefineDataForm::TDefineDataForm(const QTreeWidget& mainTree, QWidget* parent)
    : QDialog(parent),
      mainTree_(mainTree),
      folderIcon_(platform::LoadBitmap(platform::kFolderBitmap)),
      ui(std::make_unique<Ui::TDefineDataForm>()) {
    ui->setupUi(this);
    ui->DMTreeView1->setIconSize(QSize(16, 16));
    // What would split a key or a list row never gets into the name, typed or pasted.
    new platform::NameField(*ui->description, [] { return common::NameKind::kDocument; });
    connect(ui->BitBtn1, &QPushButton::clicked, this,
            [this] { platform::Guard([this] { BitBtn1Click(); }); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(this, &QDialog::accepted, this, [this] {
        if (!modal_ && OnSave) platform::Guard([this] { OnSave(); });
    });
}

TDefineDataForm::~TDefineDataForm() = default;

QLineEdit& TDefineDataForm::description() const {
    return *ui->description;
}

MemoEdit& TDefineDataForm::colormemo1() const {
    return *ui->colormemo1;
}

QTreeWidget& TDefineDataForm::DMTreeView1() const {
    return *ui->DMTreeView1;
}

void TDefineDataForm::ShowBeside(const std::string& text) {
    ui->colormemo1->SetText(text);
    if (isVisible()) {
        raise();
        activateWindow();
        return;
    }
    modal_ = false;
    setModal(false);
    show();
    raise();
    activateWindow();
}

bool TDefineDataForm::ShowModal() {
    // Shown beside the window before: it comes back as a modal one.
    if (isVisible()) hide();
    modal_ = true;
    const bool saved = exec() == QDialog::Accepted;
    modal_ = false;
    return saved;
}

std::string TDefineDataForm::ChosenCategoryPath() const {
    return CategoryPathOf(ui->DMTreeView1->currentItem());
}

void TDefineDataForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TDefineDataForm::FormShow() {
    QTreeWidget& tree = *ui->DMTreeView1;
    FillCategoryTree(tree, CategoryNodes(mainTree_), folderIcon_);
    tree.setCurrentItem(nullptr);
    tree.clearSelection();
    if (const QTreeWidgetItem* selected = mainTree_.currentItem()) {
        SelectCategoryItem(tree, LookupCategory(tree, CategoryPathOf(selected)));
    }
    ui->description->setFocus();
}

bool TDefineDataForm::FormCloseQuery() {
    bool canClose = true;
    if (ui->description->text().isEmpty()) {
        ShowMessage("Must enter a description before saving.");
        canClose = false;
    }
    // A category removed from the main window since the tree was copied counts as none: the
    // importer never makes a category.
    const QTreeWidgetItem* chosen = ui->DMTreeView1->currentItem();
    if (chosen == nullptr || LookupCategory(mainTree_, CategoryPathOf(chosen)) == nullptr) {
        ShowMessage("Must select a category before saving.");
        canClose = false;
    }
    return canClose;
}

void TDefineDataForm::BitBtn1Click() {
    if (FormCloseQuery()) accept();
}

void TDefineDataForm::BitBtn2Click() {
    reject();
}
