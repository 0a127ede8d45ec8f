// The bounds that a main window returns to from maximised, followed from its own moves and
// resizes. The window system's note of them cannot be trusted: the resize to the maximised
// size may arrive before the state change that says why, and is then taken for a normal one.
#pragma once

#include <QObject>
#include <QRect>
#include <vector>

class QWidget;

class NormalBounds : public QObject {
  public:
    explicit NormalBounds(QWidget& window);

    // Bounds given to the window from outside (the stored settings).
    void Set(const QRect& bounds);
    // The window's present bounds while it is in its normal state, else the last normal ones.
    QRect Bounds() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool InNormalState() const;

    QWidget& window_;
    // The last few normal bounds, newest last.
    std::vector<QRect> recent_;
};
