/*
 * Runs one pass of the event loop with a filter on the application object, which sees events
 * before their receivers do. ProcessMessagesOrEscape installs the filter, processes what is
 * pending and removes it again, so input is held back for that pass alone. InputGate lets
 * everything but user input through, so painting and timers go on during the wait.
 */
#include "platform/escapable_wait.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>

namespace platform {
namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        // Shortcuts arrive as events of their own, so holding back key presses alone would not
        // cover them.
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::InputMethod:
            return true;
        default:
            return false;
    }
}

class InputGate : public QObject {
  public:
    // Remembers the modal window at the start of the pass, null if there is none, to recognise a
    // box opened later.
    explicit InputGate(const std::function<void()>& cancel)
        : cancel_(cancel), modal_(QApplication::activeModalWidget()) {}

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!IsUserInput(event->type())) return false;
        // A box that came up inside the wait runs its own loop: it must be answerable.
        if (QApplication::activeModalWidget() != modal_) return false;
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && cancel_) {
            cancel_();
        }
        // Esc is swallowed too, so it cannot also close the dialog that waits; with an empty
        // cancel it is simply dropped.
        return true;
    }

  private:
    const std::function<void()>& cancel_;
    QWidget* modal_;
};

}  // namespace

void ProcessMessagesOrEscape(const std::function<void()>& cancel) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return;
    InputGate gate(cancel);
    app->installEventFilter(&gate);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    app->removeEventFilter(&gate);
}

}  // namespace platform
