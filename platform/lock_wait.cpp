/*
 * Counts nested lock waits so that only the outermost changes and restores the window's cursor and
 * text.
 */
#include "platform/lock_wait.h"

#include <QApplication>

#include "platform/escapable_wait.h"

namespace platform {

LockWait::LockWait(std::function<QString()> status, std::function<void(const QString&)> setStatus)
    : status_(std::move(status)), setStatus_(std::move(setStatus)) {}

fileio::DatabaseLocks::Waiting LockWait::Hooks() {
    // The lambdas capture this, so the object must outlive the hooks.
    return {[this] { Begin(); }, [this] { return Pass(); }, [this] { End(); }};
}

void LockWait::Begin() {
    if (depth_++ > 0) return;
    cancelled_ = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    before_ = status_();
    setStatus_(QString::fromUtf8(kStatus));
}

bool LockWait::Pass() {
    // At depth 2 no events are processed, but the shared flag is still returned: one cancel ends
    // both waits.
    if (depth_ == 1 && !cancelled_) {
        ProcessMessagesOrEscape([this] { cancelled_ = true; });
    }
    return !cancelled_;
}

void LockWait::End() {
    if (--depth_ > 0) return;
    QApplication::restoreOverrideCursor();
    setStatus_(before_);
    cancelled_ = false;
}

}  // namespace platform
