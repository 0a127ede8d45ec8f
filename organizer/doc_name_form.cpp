/*
 * Asks for one document name in a small modal dialog and returns it, or nothing when the user
 * backs out. Ask drives a round: it sets the caption, has FormShow place and raise the dialog,
 * waits in exec and reads the result through Text. Forbidden characters are dropped twice, by the
 * validator while the user edits and by CleanDocumentName whenever text is set or read. Enter and
 * Escape in the edit are taken by an event filter.
 */
#include "organizer/doc_name_form.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QValidator>

#include "platform/string_table.h"

namespace {

// The same six characters as in CleanDocumentName; if the lists differed, a character could show
// in the edit and yet be missing from the result.
bool Refused(QChar c) {
    return c == u'_' || c == u'\\' || c == u'|' || c == u'\t' || c == u'\r' || c == u'\n';
}

// Drops refused characters from whatever reaches the edit, typed or pasted, keeping the
// caret where the user left it.
class NameValidator : public QValidator {
  public:
    using QValidator::QValidator;
    // Edits the input in place and accepts it, so a paste with refused characters loses just those
    // instead of being rejected whole. "a_b|c" with the caret at 5 becomes "abc" with the caret at
    // 3. Empty text is accepted too.
    State validate(QString& input, int& pos) const override {
        QString kept;
        kept.reserve(input.size());
        int newPos = pos;
        for (int i = 0; i < input.size(); ++i) {
            if (Refused(input.at(i))) {
                // Only a character dropped before the caret moves it.
                if (i < pos) --newPos;
            } else {
                kept += input.at(i);
            }
        }
        input = kept;
        pos = qBound(0, newPos, static_cast<int>(kept.size()));
        return Acceptable;
    }
};

}  // namespace

// Works byte by byte, which is fine for UTF-8: the six characters are ASCII and never occur inside
// a longer sequence. The result may be empty.
std::string CleanDocumentName(std::string name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c != '_' && c != '\\' && c != '|' && c != '\t' && c != '\r' && c != '\n') out += c;
    }
    return out;
}

TDocNameForm::TDocNameForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("DocNameForm");
    setModal(true);
    setFixedSize(186, 69);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(8, 8, 170, 21);
    Edit1->setValidator(new NameValidator(Edit1));
    // Lets eventFilter see the edit's key presses before the edit does.
    Edit1->installEventFilter(this);
    OkBtn = new QPushButton(this);
    OkBtn->setObjectName("OkBtn");
    OkBtn->setGeometry(16, 38, 75, 25);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName("CancelBtn");
    CancelBtn->setGeometry(96, 38, 75, 25);
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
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
        // Adding the area's origin keeps the dialog on its own screen when there are several. On a
        // 1920 by 1080 screen at 0,0 the 186 by 69 dialog goes to 867,505.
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

std::string TDocNameForm::Text() const {
    return CleanDocumentName(Edit1->text().toStdString());
}

void TDocNameForm::SetText(const std::string& text) {
    Edit1->setText(QString::fromStdString(CleanDocumentName(text)));
}

// Cancel and Escape give nullopt, while accepting an empty edit gives an empty string, so callers
// have to tell the two apart. Text from an earlier round stays unless SetText replaces it or
// Escape cleared it.
std::optional<std::string> TDocNameForm::Ask(const QString& caption) {
    setWindowTitle(caption);
    // Switched on while the dialog is hidden, so that it maps on top rather than being
    // restacked after it appeared.
    FormShow();
    if (exec() != QDialog::Accepted) return std::nullopt;
    return Text();
}

bool TDocNameForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Keypad is let through because the numeric pad's Enter carries that modifier;
        // combinations with Ctrl or Alt go to the base class.
        if (key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) {
            return QDialog::eventFilter(watched, event);
        }
        switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                accept();
                // True ends the event here, so neither the edit nor the dialog handles the key a
                // second time.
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
