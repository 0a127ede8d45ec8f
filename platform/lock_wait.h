// What a program's window does while an operation waits for the other program's hold of a
// database: it keeps painting, shows the busy cursor and a text that it waits (where the window
// shows texts: the organizer's status bar, the floater's hint), and takes Esc and the close,
// either of which gives the wait up (the operation then fails with its message, and the user's
// work stays). No command starts inside the wait: every other key and click is dropped.
#pragma once

#include <QString>
#include <functional>

#include "fileio/database_lock.h"

namespace platform {

class LockWait {
  public:
    static constexpr const char* kStatus =
        "Waiting for the other program to release the database... (Esc gives up)";

    // status reads and sets the window's text, which the wait shows and restores after it.
    LockWait(std::function<QString()> status, std::function<void(const QString&)> setStatus);

    // The hooks that make a program's locks wait this way.
    fileio::DatabaseLocks::Waiting Hooks();
    // Gives up the running wait; nothing when none runs.
    void Cancel() {
        if (depth_ > 0) cancelled_ = true;
    }
    bool Running() const { return depth_ > 0; }

  private:
    void Begin();
    bool Pass();
    void End();

    std::function<QString()> status_;
    std::function<void(const QString&)> setStatus_;
    // A wait that starts while another lets events through (two databases, one operation
    // each) lets none through itself: its pass would be a handler inside another.
    int depth_ = 0;
    bool cancelled_ = false;
    QString before_;
};

}  // namespace platform
