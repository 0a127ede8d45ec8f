// The notice loop of the network components, in place of the hidden windows and the
// message queue that asynchronous sockets and dial-up progress report through. Nothing runs
// on its own: the program's pump hook calls RunOnce (in the organizer together with the
// processing of pending non-input events), and every callback runs inside that call on the
// calling thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "netcomp/winsock_types.h"

namespace netcomp {

class Reactor {
  public:
    // A window's message handler: message number, wParam, lParam.
    using Handler = std::function<void(unsigned, std::uintptr_t, std::intptr_t)>;

    Reactor();
    ~Reactor();
    Reactor(const Reactor&) = delete;
    Reactor& operator=(const Reactor&) = delete;

    // Registers a receiver of messages; its id is never 0 and never reused.
    HWND RegisterWindow(Handler handler);
    // Messages still queued for the window are dropped.
    void UnregisterWindow(HWND window);

    // Queues a message for delivery by RunOnce. The only call that other threads may make
    // (a remote-access library may report from its own thread).
    void PostMessage(HWND window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);

    // Calls `ready` (with poll's revents) from RunOnce while `fd` is ready for `events`.
    // Watching a watched descriptor again replaces the watch.
    void Watch(int fd, short events, std::function<void(short)> ready);
    void Unwatch(int fd);

    // Calls `poll` on every RunOnce while registered, for work that cannot be waited on
    // with a descriptor; RunOnce then waits at most a few milliseconds. Adding one makes
    // NotifyFd readable.
    int AddPoller(std::function<void()> poll);
    void RemovePoller(int id);

    // Waits up to maxWait for a watched descriptor or a posted message, runs the callbacks
    // that are due and delivers the queued messages. A call from inside a callback returns
    // at once, so no handler ever runs inside another.
    void RunOnce(std::chrono::milliseconds maxWait);

    // A descriptor that is readable while a watched descriptor is ready or a message is
    // posted: a program's own event loop waits on it and runs RunOnce when it is, instead of
    // waking up to look. Pollers are not seen through it (HasPollers).
    int NotifyFd() const { return epollFd_; }
    bool HasPollers() const { return !pollers_.empty(); }

  private:
    struct Posted {
        HWND window;
        unsigned message;
        std::uintptr_t wParam;
        std::intptr_t lParam;
    };
    struct WatchEntry {
        short events;
        std::function<void(short)> ready;
    };

    void DeliverPosted();

    int wakeFd_ = -1;   // eventfd that a post from another thread makes readable
    int epollFd_ = -1;  // the wake descriptor and every watched one, for NotifyFd
    bool running_ = false;
    HWND nextWindow_ = 1;
    int nextPoller_ = 1;
    std::map<HWND, Handler> windows_;
    std::map<int, WatchEntry> watches_;
    std::map<int, std::function<void()>> pollers_;
    std::mutex postedMutex_;
    std::vector<Posted> posted_;
};

// A registered message receiver that unregisters itself; the components' hidden window.
class NoticeWindow {
  public:
    NoticeWindow(Reactor& reactor, Reactor::Handler handler)
        : reactor_(reactor), id_(reactor.RegisterWindow(std::move(handler))) {}
    ~NoticeWindow() { reactor_.UnregisterWindow(id_); }
    NoticeWindow(const NoticeWindow&) = delete;
    NoticeWindow& operator=(const NoticeWindow&) = delete;

    HWND Id() const { return id_; }

  private:
    Reactor& reactor_;
    HWND id_;
};

}  // namespace netcomp
