// A line edit in which the user names a document or a category, in either program. It keeps
// the name rule of common/name_rule.h: a typed character that such a name may not hold is
// refused, and anything else that reaches the edit (a paste, a drop, a text the program sets)
// has each such character made a blank.
#pragma once

#include <QObject>
#include <functional>

#include "common/name_rule.h"

class QLineEdit;

namespace platform {

class NameField : public QObject {
  public:
    // kind() and refuseTyped() are asked at every change, so one edit may serve names of
    // several kinds. Where refuseTyped() is false, a typed character becomes a blank too.
    NameField(
        QLineEdit& edit, std::function<common::NameKind()> kind,
        std::function<bool()> refuseTyped = [] { return true; });

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit& edit_;
    std::function<common::NameKind()> kind_;
    std::function<bool()> refuseTyped_;
};

}  // namespace platform
