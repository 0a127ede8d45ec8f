/*
 * Lets a widget take drops by filtering its drag events and reporting them through handlers.
 * SetAcceptorControl installs the filter, and eventFilter sends each drag event to DragEnter,
 * DragOver, DragLeave or Drop. DragEnter works out what is offered and whether it can be taken;
 * moves and the drop rely on that until Release clears it. Handlers run through RunHandler, which
 * catches their exceptions and has them shown later from the event loop.
 */
#include "desktop/text_target.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <cstdio>

#include "desktop/hand_over_macro.h"
#include "platform/application.h"

namespace desktop {
namespace {

// The error box comes after the drag event has returned: a modal window inside a drop would
// hold the drag's source waiting.
void ShowErrorLater(std::exception_ptr error) {
    // The application is the timer's context and the lambda holds only the exception, so the error
    // is still shown when the target is gone by then.
    QTimer::singleShot(0, QCoreApplication::instance(), [error] {
        if (platform::Application* app = platform::Application::Instance()) {
            app->ShowException(error);
            return;
        }
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "Unknown error\n");
        }
    });
}

}  // namespace

TZVTextTarget::TZVTextTarget(QObject* owner) : QObject(owner) {}

TZVTextTarget::~TZVTextTarget() {
    Detach();
}

bool TZVTextTarget::CanAcceptControl(const QWidget* control) const {
    if (control == nullptr || parent() == nullptr) return true;
    // Only direct children of the same owner are compared; targets of different owners do not see
    // each other.
    for (const TZVTextTarget* other :
         parent()->findChildren<TZVTextTarget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (other != this && other->AcceptorControl() == control) return false;
    }
    return true;
}

void TZVTextTarget::SetAcceptorControl(QWidget* control) {
    if (control == acceptor_) return;
    // Asked before Detach(), so that a refused control leaves the present one attached.
    if (!CanAcceptControl(control)) return;
    Detach();
    if (control != nullptr) Attach(control);
}

void TZVTextTarget::Attach(QWidget* control) {
    acceptor_ = control;
    // Read before drops are switched on, since Detach() puts this value back.
    acceptorAcceptedDrops_ = control->acceptDrops();
    control->setAcceptDrops(true);
    control->installEventFilter(this);
    // A scrolling widget takes drags on its viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
        viewport_ = area->viewport();
        viewportAcceptedDrops_ = viewport_->acceptDrops();
        viewport_->setAcceptDrops(true);
        viewport_->installEventFilter(this);
    }
    acceptorGone_ = connect(control, &QObject::destroyed, this, [this] {
        // Its filters and drop switches go with it.
        disconnect(acceptorGone_);
        acceptor_ = nullptr;
        viewport_ = nullptr;
        Release();
    });
}

void TZVTextTarget::Detach() {
    Release();
    // Otherwise the later destruction of a released control would clear the acceptor attached
    // after it.
    disconnect(acceptorGone_);
    if (viewport_ != nullptr) {
        viewport_->removeEventFilter(this);
        viewport_->setAcceptDrops(viewportAcceptedDrops_);
    }
    if (acceptor_ != nullptr) {
        acceptor_->removeEventFilter(this);
        acceptor_->setAcceptDrops(acceptorAcceptedDrops_);
    }
    viewport_ = nullptr;
    acceptor_ = nullptr;
}

void TZVTextTarget::SetAcceptTextFormats(TDropTextFormats formats) {
    if (formats == acceptTextFormats_) return;
    acceptTextFormats_ = formats;
    // Formats may change while a drag is over the widget; the next move then follows the new set.
    acceptable_ = dragData_ != nullptr && FormatToTake(offered_, acceptTextFormats_).has_value();
}

std::vector<std::string> TZVTextTarget::DroppedLines() const {
    return MacroLines(QByteArray::fromStdString(droppedText_));
}

std::vector<std::string> TZVTextTarget::OfferedFormatNames() const {
    return DataObjectFormatList(dragData_);
}

TDropTextFormats TZVTextTarget::OfferedTextFormats() const {
    return dragData_ != nullptr ? offered_ : TDropTextFormats{};
}

bool TZVTextTarget::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave &&
        type != QEvent::Drop) {
        return false;
    }
    // Handled before the cast below, because a leave event is no QDropEvent and has no position.
    if (type == QEvent::DragLeave) {
        DragLeave();
        event->accept();
        return true;
    }
    auto* drop = static_cast<QDropEvent*>(event);
    QPoint at = drop->position().toPoint();
    // Events that reach the scroll area itself carry its coordinates. With the viewport at (2,
    // 20), the point (10, 30) becomes (8, 10).
    if (watched == acceptor_ && viewport_ != nullptr) at = viewport_->mapFrom(acceptor_, at);
    if (type == QEvent::DragEnter) {
        DragEnter(static_cast<QDragMoveEvent*>(event), at);
    } else if (type == QEvent::DragMove) {
        DragOver(static_cast<QDragMoveEvent*>(event), at);
    } else {
        Drop(drop, at);
    }
    // Returning true keeps the event from the widget's own drop handling.
    return true;
}

TDropEffect TZVTextTarget::Effect(const QDropEvent* event) const {
    return ChooseDropEffect(acceptable_, event->modifiers(), event->possibleActions());
}

void TZVTextTarget::DragEnter(QDragMoveEvent* event, QPoint at) {
    dragData_ = const_cast<QMimeData*>(event->mimeData());
    offered_ = dragData_ != nullptr ? desktop::OfferedTextFormats(*dragData_) : TDropTextFormats{};
    acceptable_ = dragData_ != nullptr && FormatToTake(offered_, acceptTextFormats_).has_value();
    // Errors from the enter, move and leave handlers share one message per drag, counted anew from
    // here.
    errorShownThisDrag_ = false;
    const TDropEffect effect = Effect(event);
    if (OnDragEnter) RunHandler([&] { OnDragEnter(*this, effect, at.x(), at.y()); }, true);
    // Every drag is let in, so that moves over the widget, refused ones too, are reported;
    // the moves say whether a drop would be taken.
    event->setDropAction(DropActionOf(effect));
    event->accept();
}

void TZVTextTarget::DragOver(QDragMoveEvent* event, QPoint at) {
    // Fixed before the handler runs, so formats that the handler changes count from the next event
    // on.
    const TDropEffect effect = Effect(event);
    if (OnDragOver) RunHandler([&] { OnDragOver(*this, effect, at.x(), at.y()); }, true);
    if (effect == TDropEffect::deNone) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    } else {
        event->setDropAction(DropActionOf(effect));
        event->accept();
    }
}

void TZVTextTarget::DragLeave() {
    // The handler already sees a drag that cannot be dropped, but can still read its data, which
    // Release() lets go of afterwards.
    acceptable_ = false;
    if (OnDragLeave) RunHandler([&] { OnDragLeave(*this); }, true);
    Release();
}

void TZVTextTarget::Drop(QDropEvent* event, QPoint at) {
    const TDropEffect effect = Effect(event);
    const QMimeData* data = event->mimeData();
    std::optional<DroppedData> dropped;
    if (effect != TDropEffect::deNone && data != nullptr) {
        // The format is chosen again from the drop's own data, while the effect still rests on
        // what was found at entry.
        if (auto format = FormatToTake(desktop::OfferedTextFormats(*data), acceptTextFormats_)) {
            // A text that never arrived is not handed on as an empty one: nothing is stored.
            if (!RunHandler([&] { dropped = ReadDroppedData(*data, *format); }, false)) {
                dropped.reset();
            }
        }
    }
    // Nothing is stored on this path, so the results of the drop before stay readable.
    if (!dropped) {
        Release();
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    // Stored before OnDrop runs, so that the handler can read them through the accessors.
    droppedFormat_ = dropped->format;
    droppedText_ = std::move(dropped->text);
    droppedFiles_ = std::move(dropped->files);
    if (droppedFormat_ == TDropTextFormat::dtfURL) urlTitle_ = std::move(dropped->title);
    bool handled = true;
    // Cleared before the handler, which may set it through IgnoreDrop().
    dropIgnored_ = false;
    if (OnDrop) {
        handled =
            RunHandler([&] { OnDrop(*this, acceptor_, droppedText_, at.x(), at.y()); }, false);
    }
    // Comes after the handler, which may still want CurrentDataObject(). The effect was worked out
    // earlier and is not touched by this.
    Release();
    if (handled && !dropIgnored_) {
        event->setDropAction(DropActionOf(effect));
        event->accept();
    } else {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
    }
}

void TZVTextTarget::Release() {
    // Ends only the drag in progress; the text, files and title of the last drop stay.
    dragData_ = nullptr;
    offered_ = TDropTextFormats{};
    acceptable_ = false;
}

bool TZVTextTarget::RunHandler(const std::function<void()>& handler, bool oncePerDrag) {
    try {
        handler();
        return true;
    } catch (...) {
        // If OnDragOver throws on 50 moves, one message appears. Failures during the drop are
        // passed on each time.
        if (!oncePerDrag || !errorShownThisDrag_) ShowErrorLater(std::current_exception());
        if (oncePerDrag) errorShownThisDrag_ = true;
        return false;
    }
}

}  // namespace desktop
