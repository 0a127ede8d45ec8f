#include "organizer/about_form.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "platform/bitmaps.h"
#include "platform/string_table.h"

namespace {

constexpr int kMargin = 8;
constexpr int kGap = 4;

}  // namespace

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner) {
    setObjectName("AboutBox");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);

    panel_ = new QFrame(this);
    panel_->setObjectName("Panel1");
    panel_->setFrameShape(QFrame::StyledPanel);
    panel_->setFrameShadow(QFrame::Sunken);
    programIcon_ = new QLabel(panel_);
    programIcon_->setObjectName("ProgramIcon");
    programIcon_->setPixmap(platform::ApplicationIcon().pixmap(32, 32));
    programIcon_->setGeometry(kMargin, kMargin, 32, 32);
    productName_ = new QLabel(panel_);
    productName_->setObjectName("ProductName");
    productName_->setGeometry(kMargin + 32 + kMargin, kMargin, 200, 20);
    version_ = new QLabel(panel_);
    version_->setObjectName("Version");
    version_->setGeometry(kMargin + 32 + kMargin, kMargin + 24, 200, 20);
    panel_->setGeometry(kGap, kGap, kMargin + 32 + kMargin + 200 + kMargin, 32 + 2 * kMargin + 12);
    okButton_ = new QPushButton(this);
    okButton_->setObjectName("OKButton");
    okButton_->setDefault(true);
    okButton_->setGeometry((panel_->geometry().right() + 1 + kGap - 75) / 2,
                           panel_->geometry().bottom() + 1 + kMargin, 75, 25);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    FormCreate();
}

void TAboutBox::FormCreate() {
    okButton_->setText(platform::LoadQStr(1));
    setWindowTitle(platform::LoadQStr(51));
    // The box is exactly as large as what it holds, with a small border.
    setFixedSize(panel_->geometry().right() + 1 + kGap, okButton_->geometry().bottom() + 1 + kGap);
}

void TAboutBox::FormShow() {
    version_->setText("Version: 1.11(32 bit)");
    productName_->setText("Corrim Vesk Organizer");
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    FormShow();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}
