#include "platform/qt_messages.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

#include "common/text_decoding.h"
#include "platform/application.h"

namespace platform {
namespace {

QString Q(const std::string& s) {
    return common::TextFromBytes(s);
}

// The window a box belongs to: the one whose input raised it, else the modal dialog in front,
// else the active window. A box without its window could open behind it.
QWidget* BoxOwner() {
    if (const Application* app = Application::Instance()) {
        if (QWidget* window = app->InputWindow(); window != nullptr && window->isVisible()) {
            return window;
        }
    }
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

// Every box is kept above other windows while it is up: the floater stays on top of all
// windows, and a box of either program (the organizer's quit question as well) would open
// under it, its text and buttons hidden. A box is up only until it is answered.
void Own(QWidget& box, QWidget* /*owner*/) {
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

int Run(QMessageBox::Icon icon, const QString& caption, const std::string& text,
        QMessageBox::StandardButtons buttons,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton) {
    QWidget* owner = BoxOwner();
    QMessageBox box(icon, caption, Q(text), buttons, owner);
    Own(box, owner);
    if (defaultButton != QMessageBox::NoButton) box.setDefaultButton(defaultButton);
    return box.exec();
}

QMessageBox::Icon IconOf(BoxKind kind, QString& caption) {
    if (kind == BoxKind::kInformation) {
        caption = QObject::tr("Information");
        return QMessageBox::Information;
    }
    if (kind == BoxKind::kConfirmation) {
        caption = QObject::tr("Confirm");
        return QMessageBox::Question;
    }
    caption = QObject::tr("Warning");
    return QMessageBox::Warning;
}

}  // namespace

Answer QtMessages::Ask(BoxKind kind, const std::string& text) {
    QString caption;
    const QMessageBox::Icon icon = IconOf(kind, caption);
    int result = Run(icon, caption, text, QMessageBox::Yes | QMessageBox::No);
    return result == QMessageBox::Yes ? Answer::kYes : Answer::kNo;
}

Answer QtMessages::AskDefaultNo(BoxKind kind, const std::string& text) {
    QString caption;
    const QMessageBox::Icon icon = IconOf(kind, caption);
    int result = Run(icon, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return result == QMessageBox::Yes ? Answer::kYes : Answer::kNo;
}

void QtMessages::Show(const std::string& text) {
    Run(QMessageBox::NoIcon, Q(title_()), text, QMessageBox::Ok);
}

void QtMessages::Inform(const std::string& text) {
    Run(QMessageBox::Information, QObject::tr("Information"), text, QMessageBox::Ok);
}

void QtMessages::Error(const std::string& text) {
    Run(QMessageBox::Critical, Q(title_()), text, QMessageBox::Ok);
}

std::optional<std::string> QtMessages::Prompt(const std::string& caption, const std::string& label,
                                              const std::string& value) {
    QWidget* owner = BoxOwner();
    QInputDialog dialog(owner);
    Own(dialog, owner);
    dialog.setWindowTitle(Q(caption));
    dialog.setLabelText(Q(label));
    dialog.setTextValue(Q(value));
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue().toStdString();
}

}  // namespace platform
