// Which control of a window the user works in: the focused one, or while the menu bar holds
// the focus (opened by its keys), the one the user left for it. The commands that act on
// "the active control" ask this, whichever area carries them out.
#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

class ActiveControlTracker : public QObject {
  public:
    // Follows the focus inside window, whose child it becomes.
    explicit ActiveControlTracker(QWidget& window);

    QWidget* Control() const;

  private:
    QWidget& window_;
    // The last control of the window that had the focus, the menu bar aside.
    QPointer<QWidget> lastControl_;
};
