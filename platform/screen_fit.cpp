#include "platform/screen_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace platform {
namespace {

long long Area(const QRect& r) {
    return r.isEmpty() ? 0 : static_cast<long long>(r.width()) * r.height();
}

// How far apart two rectangles lie (0 when they touch or overlap), in squared pixels.
long long Distance(const QRect& a, const QRect& b) {
    const long long dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
    const long long dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
    return dx * dx + dy * dy;
}

// `start` moved the least way for `length` to lie within [low, low + room); when it cannot,
// at `low`.
int Clamp(int start, int length, int low, int room) {
    if (length >= room) return low;
    return std::clamp(start, low, low + room - length);
}

}  // namespace

QRect FitOnScreens(const QRect& frame, const QList<QRect>& screens, QSize least) {
    if (screens.isEmpty()) return frame;
    const QRect* best = &screens.front();
    long long bestOverlap = -1;
    long long bestDistance = -1;
    for (const QRect& screen : screens) {
        const long long overlap = Area(frame.normalized() & screen);
        const long long distance = Distance(frame.normalized(), screen);
        if (overlap > bestOverlap ||
            (overlap == 0 && bestOverlap == 0 && distance < bestDistance)) {
            best = &screen;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    const QSize size = frame.size().boundedTo(best->size()).expandedTo(least);
    return QRect(QPoint(Clamp(frame.x(), size.width(), best->x(), best->width()),
                        Clamp(frame.y(), size.height(), best->y(), best->height())),
                 size);
}

QList<QRect> AvailableScreenAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.append(screen->availableGeometry());
    }
    return areas;
}

QMargins FrameMargins(const QWidget& window) {
    // Known once the window manager has framed the window; before, its parent's frame is the
    // best guess, as the window manager frames them alike.
    for (const QWidget* framed = &window; framed != nullptr;
         framed = framed->parentWidget() != nullptr ? framed->parentWidget()->window() : nullptr) {
        if (const QWindow* handle = framed->windowHandle();
            handle != nullptr && framed->isVisible()) {
            const QMargins margins = handle->frameMargins();
            if (!margins.isNull()) return margins;
        }
    }
    return {};
}

void KeepOnScreen(QWidget& window) {
    const QRect inner = window.geometry();
    if (window.frameGeometry() != inner) {
        // Framed before: its place (pos) is that of its frame's corner.
        const QRect frame = window.frameGeometry();
        const QRect fitted = FitOnScreens(frame, AvailableScreenAreas());
        if (fitted.size() != frame.size())
            window.resize(inner.size() - (frame.size() - fitted.size()));
        if (fitted.topLeft() != frame.topLeft()) window.move(fitted.topLeft());
        return;
    }
    // Not framed yet: the window manager puts the inside where the window is placed, and its
    // border around that, so the title bar can come above the screen's top.
    const QMargins margins = FrameMargins(window);
    const QRect frame = inner.marginsAdded(margins);
    const QRect fitted = FitOnScreens(frame, AvailableScreenAreas());
    if (fitted.size() != frame.size()) window.resize(inner.size() - (frame.size() - fitted.size()));
    if (fitted.topLeft() != frame.topLeft()) {
        window.move(fitted.topLeft() + QPoint(margins.left(), margins.top()));
    }
}

}  // namespace platform
