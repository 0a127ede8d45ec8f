#include "organizer/normal_bounds.h"

#include <QEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace {

constexpr std::size_t kKept = 8;
// Room for the window manager's frame around a maximised window's client area.
constexpr int kFrameWidth = 32;
constexpr int kFrameHeight = 64;

// Bounds that fill the screen's work area as a maximised window does.
bool FillsArea(const QRect& bounds, const QRect& area) {
    return bounds.width() >= area.width() - kFrameWidth &&
           bounds.height() >= area.height() - kFrameHeight;
}

}  // namespace

NormalBounds::NormalBounds(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
}

void NormalBounds::Set(const QRect& bounds) {
    recent_.assign(1, bounds);
}

bool NormalBounds::InNormalState() const {
    return (window_.windowState() &
            (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) == 0;
}

QRect NormalBounds::Bounds() const {
    if (window_.isMaximized() || window_.isFullScreen()) {
        return recent_.empty() ? window_.normalGeometry() : recent_.back();
    }
    return window_.geometry();
}

bool NormalBounds::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &window_) return false;
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            if (window_.isVisible() && InNormalState()) {
                const QRect bounds = window_.geometry();
                if (recent_.empty() || recent_.back() != bounds) recent_.push_back(bounds);
                if (recent_.size() > kKept) recent_.erase(recent_.begin());
            }
            break;
        case QEvent::WindowStateChange:
            if (InNormalState() && !recent_.empty() &&
                (static_cast<QWindowStateChangeEvent*>(event)->oldState() &
                 (Qt::WindowMaximized | Qt::WindowFullScreen))) {
                // A window that came up maximised has never shown its normal bounds to the
                // window manager, which then restores it to the whole screen: it is given them
                // once the window manager has done.
                QTimer::singleShot(0, this, [this, bounds = recent_.back()] {
                    const QScreen* screen = window_.screen();
                    if (InNormalState() && screen != nullptr &&
                        FillsArea(window_.geometry(), screen->availableGeometry())) {
                        window_.setGeometry(bounds);
                    }
                });
            } else if (window_.isMaximized() || window_.isFullScreen()) {
                // A resize to the maximised size that came before the state change was no
                // normal one.
                const QScreen* screen = window_.screen();
                while (screen != nullptr && recent_.size() > 1 &&
                       FillsArea(recent_.back(), screen->availableGeometry())) {
                    recent_.pop_back();
                }
            }
            break;
        default:
            break;
    }
    return false;
}
