// Where a window goes so that its whole frame lies on one screen: a window stored at a place
// or size that no longer fits (another screen, a smaller one) comes back where it can be seen
// and its buttons reached.
#pragma once

#include <QList>
#include <QMargins>
#include <QRect>

class QWidget;

namespace platform {

// `frame` moved, and shrunk where it is larger, so that it lies wholly inside one of the
// `screens` (their available areas): the one it overlaps most, else the nearest. A `least`
// size wins over a screen smaller than it (the top-left corner then stays on the screen).
// No screens: `frame` unchanged.
QRect FitOnScreens(const QRect& frame, const QList<QRect>& screens, QSize least = {});

// The available areas of this display's screens.
QList<QRect> AvailableScreenAreas();

// The window manager's border around `window`: its own once framed, else its parent's.
QMargins FrameMargins(const QWidget& window);

// Moves a top-level window, already sized, so that its frame (the window manager's border
// included) lies on a screen; shrinks it where it is larger.
void KeepOnScreen(QWidget& window);

}  // namespace platform
