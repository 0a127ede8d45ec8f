// Makes one widget a drop target for text-like data (links, HTML, rich text, file lists,
// plain text) and reports what was dropped through its events. The widget's own drop
// handling is switched off while the target holds it.
//
// A form holds its targets as members, made with the form as owner, and binds the events:
//
//     desktop::TZVTextTarget ZVTextTarget1{this};
//     ZVTextTarget1.SetAcceptTextFormats({dtfURL, dtfText, dtfFiles});
//     ZVTextTarget1.SetAcceptorControl(MemoPad);
//     ZVTextTarget1.OnDrop = [this](auto& sender, QWidget*, const std::string& text, int, int) {
//         ZVTextTarget1Drop(sender, text);
//     };
//
// Positions handed to the events are in the widget's client area: for a scrolling widget
// (an editor, a tree, a list) that of its viewport. An exception thrown by a handler never
// leaves the drag event: it is shown in the error box once the drop is over, and a drop whose
// handler failed counts as not taken, so the source keeps what was dragged. A text that the
// drag offered but did not hand over is reported the same way ("The dropped text could not
// be read."), and the handlers are not called.
#pragma once

#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "desktop/drop_effect.h"
#include "desktop/drop_formats.h"

class QDragMoveEvent;
class QDropEvent;

namespace desktop {

class TZVTextTarget : public QObject {
    Q_OBJECT

  public:
    using TZVDragEnterOverType =
        std::function<void(TZVTextTarget& sender, TDropEffect effect, int32_t x, int32_t y)>;
    using TNotifyEvent = std::function<void(TZVTextTarget& sender)>;
    using TZVDropType = std::function<void(TZVTextTarget& sender, QWidget* acceptor,
                                           const std::string& dropText, int32_t x, int32_t y)>;

    // No acceptor; takes plain text only.
    explicit TZVTextTarget(QObject* owner);
    // Lets go of the acceptor, which gets its own drop handling back.
    ~TZVTextTarget() override;

    QWidget* AcceptorControl() const { return acceptor_; }
    // Takes drops on `control` (none: on nothing) and lets go of the control held before.
    // A control that another target of the same owner holds is not taken: nothing changes.
    void SetAcceptorControl(QWidget* control);
    // Whether `control` may be taken: no other target of this one's owner holds it.
    bool CanAcceptControl(const QWidget* control) const;

    TDropTextFormats AcceptTextFormats() const { return acceptTextFormats_; }
    void SetAcceptTextFormats(TDropTextFormats formats);

    // What the last drop brought. URLTitle is set by link drops only; other drops leave it.
    TDropTextFormat DroppedFormat() const { return droppedFormat_; }
    const std::string& URLTitle() const { return urlTitle_; }
    const std::string& DroppedText() const { return droppedText_; }
    // DroppedText split at CR LF, CR or LF.
    std::vector<std::string> DroppedLines() const;
    // The files of the last file drop: one absolute path each, its bytes as the file system
    // has them. File handlers take this list, never DroppedLines: a name may hold a line end.
    const std::vector<std::string>& DroppedFiles() const { return droppedFiles_; }

    // The drag in progress over the acceptor (between its entry and its leaving or drop),
    // or null. Its kinds are worked out once, when it enters.
    const QMimeData* CurrentDataObject() const { return dragData_; }
    std::vector<std::string> OfferedFormatNames() const;
    TDropTextFormats OfferedTextFormats() const;

    // Called by a drop handler that took nothing (nothing stored, nothing opened): the drag's
    // source is told that the drop was ignored, so that a move keeps its data.
    void IgnoreDrop() { dropIgnored_ = true; }

    TZVDragEnterOverType OnDragEnter;
    TZVDragEnterOverType OnDragOver;
    TNotifyEvent OnDragLeave;
    TZVDropType OnDrop;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Attach(QWidget* control);
    void Detach();
    void DragEnter(QDragMoveEvent* event, QPoint at);
    void DragOver(QDragMoveEvent* event, QPoint at);
    void DragLeave();
    void Drop(QDropEvent* event, QPoint at);
    TDropEffect Effect(const QDropEvent* event) const;
    void Release();
    // Runs an event handler; false when it threw, the error then being shown after the drag
    // event (once per drag for the events before the drop).
    bool RunHandler(const std::function<void()>& handler, bool oncePerDrag);

    QPointer<QWidget> acceptor_;
    QPointer<QWidget> viewport_;  // the acceptor's viewport when it scrolls
    bool acceptorAcceptedDrops_ = false;
    bool viewportAcceptedDrops_ = false;
    QMetaObject::Connection acceptorGone_;

    TDropTextFormats acceptTextFormats_{TDropTextFormat::dtfText};
    TDropTextFormat droppedFormat_ = TDropTextFormat::dtfText;
    std::string urlTitle_;
    std::string droppedText_;
    std::vector<std::string> droppedFiles_;

    QPointer<QMimeData> dragData_;
    TDropTextFormats offered_;
    bool acceptable_ = false;
    bool errorShownThisDrag_ = false;
    bool dropIgnored_ = false;
};

}  // namespace desktop
