// Hands a widget's events to a function before the widget sees them, for the few events a
// window reacts to without subclassing its widgets (keys in the tree, drags over it).
#pragma once

#include <QObject>
#include <functional>

class WidgetEventHook : public QObject {
    Q_OBJECT

  public:
    // The function returns true when it has dealt with the event, which the widget then
    // never gets. The hook lives as long as the watched object.
    using Handler = std::function<bool(QEvent*)>;
    static void Install(QObject* watched, Handler handler);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    WidgetEventHook(QObject* watched, Handler handler);
    Handler handler_;
};
