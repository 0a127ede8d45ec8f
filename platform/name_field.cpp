#include "platform/name_field.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QValidator>

namespace platform {
namespace {

// Each character a name may not hold becomes a blank: one code unit for one, so the caret
// stays where it was.
class NameValidator : public QValidator {
  public:
    NameValidator(std::function<common::NameKind()> kind, QObject* parent)
        : QValidator(parent), kind_(std::move(kind)) {}
    State validate(QString& input, int&) const override {
        input = common::CleanName(input, kind_());
        return Acceptable;
    }

  private:
    std::function<common::NameKind()> kind_;
};

}  // namespace

NameField::NameField(QLineEdit& edit, std::function<common::NameKind()> kind,
                     std::function<bool()> refuseTyped)
    : QObject(&edit), edit_(edit), kind_(std::move(kind)), refuseTyped_(std::move(refuseTyped)) {
    edit.setValidator(new NameValidator(kind_, &edit));
    edit.installEventFilter(this);
}

bool NameField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &edit_ && event->type() == QEvent::KeyPress && refuseTyped_()) {
        // However the character is typed: AltGr gives "|" and "\" on many layouts.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (common::RefusedWhenTyped(key->text(), kind_())) return true;
    }
    return false;
}

}  // namespace platform
