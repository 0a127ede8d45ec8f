// Counts the paint events a widget gets, for tests that show a window keeps painting while it
// waits.
#pragma once

#include <QEvent>
#include <QObject>

class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};
