#include "floater/importer/define_data_form.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "floater/tree/floater_tree.h"
#include "floater/window/floater_form.h"
#include "platform/application.h"
#include "ui_define_data_form.h"

namespace {

// The memo holds paragraphs separated by LF; documents separate them by CR LF.
std::string DocumentText(const QPlainTextEdit& memo) {
    std::string text = memo.toPlainText().toStdString();
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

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
    connect(ui->description, &QLineEdit::textEdited, this, [this] { RefuseSeparators(); });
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
    ui->colormemo1->setPlainText(QString::fromStdString(text));
    ui->description->clear();
    if (isVisible()) {
        raise();
        activateWindow();
    } else {
        show();
    }
}

void TDefineDataForm::RefuseSeparators() {
    // "_" and "\" would split a key or a shown path: they are taken out whether typed or
    // pasted.
    QString text = ui->description->text();
    const int cursor = ui->description->cursorPosition();
    const int before =
        static_cast<int>(text.left(cursor).count('_') + text.left(cursor).count('\\'));
    if (!text.contains('_') && !text.contains('\\')) return;
    text.remove('_');
    text.remove('\\');
    ui->description->setText(text);
    ui->description->setCursorPosition(cursor - before);
}

void TDefineDataForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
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
    floater_.Documents().AddNewDocument(path, ui->description->text().toStdString(),
                                        DocumentText(*ui->colormemo1));
    floater_.ReportWrittenBeside();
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
