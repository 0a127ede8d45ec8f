#include "platform/qt_messages.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

#include "common/text_decoding.h"

namespace platform {
namespace {

QString Q(const std::string& s) {
    return common::TextFromBytes(s);
}

int Run(QMessageBox::Icon icon, const QString& caption, const std::string& text,
        QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, caption, Q(text), buttons, QApplication::activeWindow());
    return box.exec();
}

}  // namespace

Answer QtMessages::Ask(BoxKind kind, const std::string& text) {
    QMessageBox::Icon icon = QMessageBox::Warning;
    QString caption = QObject::tr("Warning");
    if (kind == BoxKind::kInformation) {
        icon = QMessageBox::Information;
        caption = QObject::tr("Information");
    } else if (kind == BoxKind::kConfirmation) {
        icon = QMessageBox::Question;
        caption = QObject::tr("Confirm");
    }
    int result = Run(icon, caption, text, QMessageBox::Yes | QMessageBox::No);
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
    bool ok = false;
    QString answer = QInputDialog::getText(QApplication::activeWindow(), Q(caption), Q(label),
                                           QLineEdit::Normal, Q(value), &ok);
    if (!ok) return std::nullopt;
    return answer.toStdString();
}

}  // namespace platform
