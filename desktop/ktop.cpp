#include "desktop/ktop.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "desktop/x11_window_requests.h"

namespace desktop {
namespace {

// Runs `then` once the watched window is on the screen.
class ShownWatch : public QObject {
  public:
    ShownWatch(QWindow& window, std::function<void()> then)
        : window_(&window), then_(std::move(then)) {
        window.installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Expose && window_->isExposed()) {
            window_->removeEventFilter(this);
            // After the exposure has been handled, outside the window's event.
            QMetaObject::invokeMethod(this, then_, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    QPointer<QWindow> window_;
    std::function<void()> then_;
};

}  // namespace

TKTop::TKTop(QObject* owner) : owner_(owner) {
    SetKTop(true);
}

TKTop::~TKTop() {
    kTop_ = false;
    shownWatch_.reset();
    if (QWidget* form = Form()) Apply(*form, false, /*makeWindow=*/false);
}

QWidget* TKTop::Form() const {
    auto* widget = qobject_cast<QWidget*>(owner_.data());
    return widget != nullptr && widget->isWindow() ? widget : nullptr;
}

void TKTop::SetKTop(bool on) {
    kTop_ = on;
    if (QWidget* form = Form()) Apply(*form, on, /*makeWindow=*/true);
}

void TKTop::ApplyOnceShown(QWidget& form) {
    if (shownWatch_ != nullptr) return;
    shownWatch_ = std::make_unique<ShownWatch>(*form.windowHandle(), [this] {
        // Deleted after this call has returned, not from inside it.
        QObject* done = shownWatch_.release();
        done->deleteLater();
        if (QWidget* shown = Form(); shown != nullptr && shown->isVisible()) {
            Apply(*shown, kTop_, /*makeWindow=*/true);
        }
    });
}

void TKTop::Apply(QWidget& form, bool on, bool makeWindow) {
    Qt::WindowFlags flags = form.windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    QWindow* window = form.windowHandle();
    bool created = window != nullptr && form.testAttribute(Qt::WA_WState_Created);

    if (makeWindow && form.isVisible() && created && !window->isExposed() && OnX11()) {
        // Being shown, but not on the screen yet: it maps in the normal layer, and the
        // value is asked for once it is there.
        Qt::WindowFlags plain = flags;
        plain.setFlag(Qt::WindowStaysOnTopHint, false);
        form.overrideWindowFlags(plain);
        if (window->flags() != plain) window->setFlags(plain);
        ApplyOnceShown(form);
        return;
    }
    if (form.isVisible() && created && RequestStaysAbove(*window, on)) {
        // The window manager does the change; the widget only learns the flag, so that a
        // later show maps the window with the right state. setWindowFlag would unmap the
        // window and let it be placed anew.
        form.overrideWindowFlags(flags);
        if (window->flags() != flags) window->setFlags(flags);
        return;
    }
    if (!makeWindow) {
        // The owner is going away, and its window with it: only the flag is noted.
        form.overrideWindowFlags(flags);
        return;
    }
    if (!form.isVisible()) {
        // A hidden window maps with the flag's state when it is shown.
        form.setWindowFlags(flags);
        form.winId();
        return;
    }
    // No window manager to ask: change the flag, then give the window back its place, size
    // and state, which the change loses.
    QRect geometry = form.geometry();
    Qt::WindowStates state = form.windowState();
    form.setWindowFlags(flags);
    form.setGeometry(geometry);
    form.setWindowState(state);
    form.show();
}

}  // namespace desktop
