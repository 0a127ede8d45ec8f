#include "organizer/documents/doc_name_form.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QValidator>

#include "organizer/categories/category_name.h"
#include "platform/string_table.h"
#include "ui_doc_name_form.h"

namespace {

using NameKind = TDocNameForm::NameKind;

// One character as a name of that kind takes it; a null character when it is dropped. A "_"
// pasted into a category name is the word separator of the text it came from, so it stays
// one as a blank (typed, it is refused before it gets here).
QChar Filtered(QChar c, NameKind kind) {
    if (kind == NameKind::kCategory) {
        if (c == u'_') return u' ';
        if (c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F) return QChar();
        return c;
    }
    if (c == u'_' || c == u'\\' || c == u'|' || c == u'\t' || c == u'\r' || c == u'\n') {
        return QChar();
    }
    return c;
}

// The text with every character filtered, moving the caret back over the dropped ones before
// it, so that it stays where the user left it.
QString FilteredText(const QString& input, NameKind kind, int* pos = nullptr) {
    QString kept;
    kept.reserve(input.size());
    int newPos = pos != nullptr ? *pos : 0;
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = Filtered(input.at(i), kind);
        if (c.isNull()) {
            if (pos != nullptr && i < *pos) --newPos;
        } else {
            kept += c;
        }
    }
    if (pos != nullptr) *pos = qBound(0, newPos, static_cast<int>(kept.size()));
    return kept;
}

// Cleans whatever reaches the edit, typed or pasted, by the dialog's current kind of name.
class NameValidator : public QValidator {
  public:
    NameValidator(const NameKind& kind, QObject* parent) : QValidator(parent), kind_(kind) {}
    State validate(QString& input, int& pos) const override {
        input = FilteredText(input, kind_, &pos);
        return Acceptable;
    }

  private:
    const NameKind& kind_;
};

}  // namespace

std::string CleanDocumentName(std::string name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c != '_' && c != '\\' && c != '|' && c != '\t' && c != '\r' && c != '\n') out += c;
    }
    return out;
}

TDocNameForm::TDocNameForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::TDocNameForm>()) {
    ui_->setupUi(this);
    Edit1 = ui_->Edit1;
    OkBtn = ui_->OkBtn;
    CancelBtn = ui_->CancelBtn;
    Edit1->setValidator(new NameValidator(kind_, Edit1));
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
    return kind_ == NameKind::kCategory ? CleanCategoryName(text) : CleanDocumentName(text);
}

void TDocNameForm::SetText(const std::string& text) {
    Edit1->setText(FilteredText(QString::fromStdString(text), kind_));
}

std::optional<std::string> TDocNameForm::Ask(const QString& caption) {
    setWindowTitle(caption);
    // Switched on while the dialog is hidden, so that it maps on top rather than being
    // restacked after it appeared.
    FormShow();
    const bool confirmed = exec() == QDialog::Accepted;
    std::optional<std::string> text;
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
        // A "_" typed in a category name is refused; one pasted there becomes a blank.
        if (kind_ == NameKind::kCategory && key->text().contains(u'_')) return true;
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
