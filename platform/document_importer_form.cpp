#include "platform/document_importer_form.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>
#include <QTreeWidget>
#include <vector>

#include "platform/application.h"
#include "platform/lock_wait.h"
#include "platform/name_field.h"
#include "ui_define_data_form.h"

namespace platform {
namespace {

void ShowMessage(const std::string& text) {
    if (Application* app = Application::Instance()) app->messages().Show(text);
}

}  // namespace

DocumentImporterForm::DocumentImporterForm(Setup setup, QWidget* parent)
    : QDialog(parent),
      ui(std::make_unique<Ui::TDefineDataForm>()),
      memo_(setup.memo),
      textFirst_(setup.textFirst),
      lockWait_(setup.lockWait) {
    ui->setupUi(this);
    memo_->setObjectName("colormemo1");
    memo_->setMinimumSize(317, 226);
    memo_->setTabChangesFocus(true);
    ui->DefineDataLayout->addWidget(memo_, 1, 1, 3, 1);
    ui->BitBtn1->setText(setup.saveCaption);
    ui->DMTreeView1->setIconSize(QSize(16, 16));
    const std::vector<QWidget*> order =
        textFirst_ ? std::vector<QWidget*>{memo_, ui->BitBtn1, ui->BitBtn2, ui->description,
                                           ui->DMTreeView1}
                   : std::vector<QWidget*>{ui->description, ui->DMTreeView1, memo_, ui->BitBtn1,
                                           ui->BitBtn2};
    for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    // What would split a key, a shown path or an alarm entry never gets into the name, typed
    // or pasted.
    new NameField(*ui->description, [] { return common::NameKind::kDocument; });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

DocumentImporterForm::~DocumentImporterForm() = default;

QLineEdit& DocumentImporterForm::description() const {
    return *ui->description;
}

QTreeWidget& DocumentImporterForm::DMTreeView1() const {
    return *ui->DMTreeView1;
}

bool DocumentImporterForm::CategoryChosen() const {
    return ui->DMTreeView1->currentItem() != nullptr;
}

void DocumentImporterForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    result_ = kNone;
    FormShow();
    (textFirst_ ? static_cast<QWidget*>(memo_) : ui->description)->setFocus();
}

bool DocumentImporterForm::FormCloseQuery() {
    bool canClose = true;
    if (ui->description->text().isEmpty()) {
        ShowMessage("Must enter a description before saving.");
        canClose = false;
    }
    if (!CategoryChosen()) {
        ShowMessage("Must select a category before saving.");
        canClose = false;
    }
    return canClose;
}

void DocumentImporterForm::BitBtn1Click() {
    if (saving_) return;
    result_ = kOK;
    if (!FormCloseQuery()) {
        // Refused: the dialog stays as it is, and Save may be pressed again.
        result_ = kNone;
        return;
    }
    // The document is stored while the dialog still holds it: a failed save has shown its
    // error and leaves everything in the dialog, to be saved again.
    saving_ = true;
    const bool saved = Guard([this] { FormClose(); });
    saving_ = false;
    if (!saved) {
        result_ = kNone;
        return;
    }
    accept();
}

void DocumentImporterForm::BitBtn2Click() {
    result_ = kCancel;
    reject();
}

void DocumentImporterForm::closeEvent(QCloseEvent* event) {
    if (saving_) {
        // The close box while Save waits for the other program's hold of the database gives
        // the wait up: the save fails with its message and the dialog stays with its text.
        if (lockWait_ != nullptr) lockWait_->Cancel();
        event->ignore();
        return;
    }
    // Closing by the title bar stores nothing, like Cancel.
    QDialog::closeEvent(event);
}

}  // namespace platform
