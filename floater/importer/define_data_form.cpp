#include "floater/importer/define_data_form.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTreeWidget>
#include <QWindow>

#include "floater/tree/floater_tree.h"
#include "floater/window/floater_form.h"
#include "platform/application.h"
#include "platform/document_text.h"
#include "platform/name_field.h"
#include "ui_define_data_form.h"

namespace {

void ShowMessage(const std::string& text) {
    if (platform::Application* app = platform::Application::Instance()) app->messages().Show(text);
}

}  // namespace

TDefineDataForm::TDefineDataForm(TFloaterForm& floater)
    : QDialog(nullptr), floater_(floater), ui(std::make_unique<Ui::TDefineDataForm>()) {
    ui->setupUi(this);
    KeepOnTop.SetKTop(false);
    ui->DMTreeView1->setIconSize(QSize(16, 16));
    QFont memoFont("Arial");
    memoFont.setPixelSize(13);
    ui->colormemo1->setFont(memoFont);
    // The organizer's rule for names: what would split a key, a shown path or an alarm entry
    // never gets into the name, typed or pasted.
    new platform::NameField(*ui->description, [] { return common::NameKind::kDocument; });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
}

TDefineDataForm::~TDefineDataForm() = default;

QLineEdit& TDefineDataForm::description() const {
    return *ui->description;
}

QPlainTextEdit& TDefineDataForm::colormemo1() const {
    return *ui->colormemo1;
}

QTreeWidget& TDefineDataForm::DMTreeView1() const {
    return *ui->DMTreeView1;
}

void TDefineDataForm::Fill(const std::string& text) {
    ui->colormemo1->setPlainText(platform::EditorTextOf(text));
    dropped_ = text;
    filled_ = ui->colormemo1->document()->toRawText();
    ui->description->clear();
    if (isVisible()) {
        raise();
        activateWindow();
    } else {
        show();
    }
}

void TDefineDataForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!watchingCloses_ && windowHandle() != nullptr) {
        windowHandle()->installEventFilter(this);
        watchingCloses_ = true;
    }
    if (!event->spontaneous()) FormShow();
}

void TDefineDataForm::FormShow() {
    KeepOnTop.SetKTop(true);
    result_ = kNone;
    floater::FillTree(*ui->DMTreeView1, floater::TreeNodes(floater_.TreeView1()),
                      floater_.FolderIcon());
    ui->DMTreeView1->expandAll();
    // The text comes first in the tab order: the user may edit it before naming it.
    ui->colormemo1->setFocus();
    if (const QTreeWidgetItem* selected = floater_.SelectedCategory()) {
        if (QTreeWidgetItem* copy = floater::FindCategory(
                *ui->DMTreeView1, floater::GetCategoryPath(selected), floater_.FolderIcon())) {
            ui->DMTreeView1->setCurrentItem(copy);
        }
    }
}

void TDefineDataForm::BitBtn1Click() {
    result_ = kOK;
    close();
}

void TDefineDataForm::BitBtn2Click() {
    result_ = kCancel;
    close();
}

bool TDefineDataForm::FormCloseQuery() {
    if (result_ != kOK) return true;
    bool canClose = true;
    if (ui->description->text().isEmpty()) {
        ShowMessage("Must enter a description before saving.");
        canClose = false;
    }
    if (ui->DMTreeView1->currentItem() == nullptr) {
        ShowMessage("Must select a category before saving.");
        canClose = false;
    }
    return canClose;
}

void TDefineDataForm::FormClose() {
    const std::string path = floater::GetCategoryPath(ui->DMTreeView1->currentItem());
    if (QTreeWidgetItem* item =
            floater::FindCategory(floater_.TreeView1(), path, floater_.FolderIcon())) {
        floater_.TreeView1().setCurrentItem(item);
    }
    const QTextDocument& memo = *ui->colormemo1->document();
    floater_.Documents().AddNewDocument(path, ui->description->text().toStdString(),
                                        memo.toRawText() == filled_
                                            ? platform::StoredTextOf(dropped_)
                                            : platform::DocumentTextOf(memo));
    floater_.ReportWrittenBeside();
}

bool TDefineDataForm::eventFilter(QObject* watched, QEvent* event) {
    // The close box while Save waits for the other program's hold of the database gives the
    // wait up (Qt would not enter the close that runs again): the save fails with its message
    // and the dialog stays with its text.
    if (event->type() == QEvent::Close && watched == windowHandle() &&
        floater_.LockWaiting().Running()) {
        floater_.LockWaiting().Cancel();
        event->ignore();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TDefineDataForm::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        // Refused: the dialog stays as it is, and Save may be pressed again.
        result_ = kNone;
        event->ignore();
        return;
    }
    if (result_ == kOK) {
        const bool saved = platform::Guard([this] { FormClose(); });
        if (!saved) {
            // A failed save keeps the dialog open with its text, to be saved again.
            result_ = kNone;
            event->ignore();
            return;
        }
    }
    event->accept();
}
