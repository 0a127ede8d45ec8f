#include "organizer/documents/doc_name_form.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "common/name_rule.h"
#include "common/text_decoding.h"
#include "platform/name_field.h"
#include "platform/string_table.h"
#include "ui_doc_name_form.h"

TDocNameForm::TDocNameForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::TDocNameForm>()) {
    ui_->setupUi(this);
    Edit1 = ui_->Edit1;
    OkBtn = ui_->OkBtn;
    CancelBtn = ui_->CancelBtn;
    // In either kind of name a typed "_" (or "\", ...) is refused; a pasted one becomes a
    // blank, the word separator of the text it came from.
    new platform::NameField(*Edit1, [this] { return kind_; });
    Edit1->installEventFilter(this);
    FormCreate();
}

TDocNameForm::~TDocNameForm() = default;

void TDocNameForm::FormCreate() {
    OkBtn->setText(platform::LoadQStr(1));
    CancelBtn->setText(platform::LoadQStr(2));
}

void TDocNameForm::FormShow() {
    if (QScreen* screen = this->screen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    // Made at the first showing, when it is first needed: it starts switched on.
    if (KeepOnTop == nullptr) {
        KeepOnTop = std::make_unique<desktop::TKTop>(this);
    } else {
        KeepOnTop->SetKTop(true);
    }
    Edit1->setFocus();
}

void TDocNameForm::SetNameKind(NameKind kind) {
    kind_ = kind;
}

std::string TDocNameForm::Text() const {
    const std::string text = Edit1->text().toStdString();
    return kind_ == NameKind::kCategory ? common::CleanCategoryName(text)
                                        : common::CleanName(text, NameKind::kDocument);
}

void TDocNameForm::SetText(const std::string& text) {
    Edit1->setText(common::CleanName(common::TextFromBytes(text), kind_));
    shown_ = Edit1->text();
}

std::optional<std::string> TDocNameForm::Ask(const QString& caption) {
    setWindowTitle(caption);
    // Switched on while the dialog is hidden, so that it maps on top rather than being
    // restacked after it appeared.
    FormShow();
    const bool confirmed = exec() == QDialog::Accepted;
    std::optional<std::string> text;
    confirmedAsShown_ = confirmed && Edit1->text() == shown_;
    if (confirmed) text = Text();
    kind_ = NameKind::kDocument;
    return text;
}

bool TDocNameForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
            return QDialog::eventFilter(watched, event);
        }
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                accept();
                return true;
            case Qt::Key_Escape:
                Edit1->clear();
                reject();
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
