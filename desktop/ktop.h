// Keeps the window of its owner above all windows that are not kept on top themselves, or
// lets it drop back among them. Only the stacking changes: the window is neither hidden nor
// moved nor activated.
//
// A form holds one as a member, made with the form as owner; the component starts switched
// on, so a form that is not to stay on top switches it off right after:
//
//     desktop::TKTop KeepOnTop{this};   // member of the form
//     KeepOnTop.SetKTop(false);         // in the form's constructor
#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class QWidget;

namespace desktop {

class TKTop {
  public:
    // Switches on at once (see SetKTop). `owner` may be anything or null; only a window (a
    // top-level widget) is put on top.
    explicit TKTop(QObject* owner);
    // Switches off, without making a window for an owner that has none.
    ~TKTop();
    TKTop(const TKTop&) = delete;
    TKTop& operator=(const TKTop&) = delete;

    bool KTop() const { return kTop_; }
    // Stores the value and, when the owner is a window, applies it, even when it did not
    // change: setting true again puts the window on top anew. The window is made when it does
    // not exist yet. A window that is being shown but is not on the screen yet gets the value
    // once it is there: a state a window maps with is kept by some window managers for good,
    // so that it could not be taken off again.
    void SetKTop(bool on);

  private:
    QWidget* Form() const;
    void Apply(QWidget& form, bool on, bool makeWindow);
    void ApplyOnceShown(QWidget& form);

    QPointer<QObject> owner_;
    bool kTop_ = false;
    // Waits for the window to be on the screen (see SetKTop).
    std::unique_ptr<QObject> shownWatch_;
};

}  // namespace desktop
