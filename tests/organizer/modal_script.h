// Answers the modal dialogs that the code under test opens, one step per dialog in order,
// from inside the dialog's own event loop. A dialog without a step left is cancelled and
// fails the test; steps never used fail it too.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

namespace organizer_testing {

class ModalScript {
  public:
    using Step = std::function<void(QWidget& dialog)>;

    explicit ModalScript(std::vector<Step> steps) : steps_(std::move(steps)) {
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
        timer_.start();
    }
    ~ModalScript() {
        if (next_ < steps_.size())
            ADD_FAILURE() << steps_.size() - next_ << " dialog(s) never shown";
    }

    std::size_t Answered() const { return next_; }

    // A step that clicks the dialog's button of that name.
    static Step Click(const char* button) {
        return [button](QWidget& dialog) { Press(dialog, button); };
    }
    static void Press(QWidget& dialog, const char* button) {
        auto* found = dialog.findChild<QPushButton*>(button);
        ASSERT_NE(found, nullptr) << "no button " << button;
        found->click();
    }

  private:
    void Poll() {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || !dialog->isVisible()) return;
        if (next_ >= steps_.size()) {
            ADD_FAILURE() << "unexpected dialog " << dialog->objectName().toStdString();
            dialog->close();
            return;
        }
        steps_[next_++](*dialog);
        // A step that left the dialog open would be answered again: close it.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "a step left " << dialog->objectName().toStdString() << " open";
            dialog->close();
        }
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QTimer timer_;
};

}  // namespace organizer_testing
