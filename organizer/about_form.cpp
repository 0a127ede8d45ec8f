/*
 * Builds the about box from its designer form. The constructor sets the icon and captions once,
 * while showEvent fills in name and version and centres the box.
 */
#include "organizer/about_form.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "platform/bitmaps.h"
#include "platform/string_table.h"
#include "ui_about_form.h"

TAboutBox::TAboutBox(QWidget* owner) : QDialog(owner), ui_(std::make_unique<Ui::TAboutBox>()) {
    ui_->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    panel_ = ui_->Panel1;
    programIcon_ = ui_->ProgramIcon;
    programIcon_->setPixmap(platform::ApplicationIcon().pixmap(32, 32));
    productName_ = ui_->ProductName;
    version_ = ui_->Version;
    okButton_ = ui_->OKButton;
    FormCreate();
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::FormCreate() {
    okButton_->setText(platform::LoadQStr(1));
    setWindowTitle(platform::LoadQStr(51));
}

void TAboutBox::FormShow() {
    version_->setText("Version: 1.11(32 bit)");
    productName_->setText("Corrim Vesk Organizer");
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as restoring a minimised window.
    // Leaving here keeps the box where the user moved it.
    if (event->spontaneous()) return;
    FormShow();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        // rect() starts at 0,0, so its centre is half the box: with area centre (959,519), a
        // 300x200 box moves to (810,420).
        move(area.center() - rect().center());
    }
}
