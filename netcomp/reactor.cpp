/*
 * Runs descriptor callbacks, then pollers, then posted messages, on the thread that calls RunOnce.
 * A message posted by a descriptor callback or a poller is thus delivered in the same pass, while
 * one posted by a message handler waits for the next. RunOnce itself waits with poll on the watch
 * map; the epoll set repeats those descriptors so that NotifyFd can stand for them. The posted
 * queue is guarded by a mutex, and a write to the eventfd wakes a sleeping pass.
 */
#include "netcomp/reactor.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace netcomp {
namespace {

// How long a RunOnce sleeps at most while a poller has work that no descriptor shows.
constexpr std::chrono::milliseconds kPollerSlice{5};

}  // namespace

Reactor::Reactor() {
    wakeFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeFd_ < 0) throw std::system_error(errno, std::generic_category(), "eventfd");
    epollFd_ = epoll_create1(EPOLL_CLOEXEC);
    if (epollFd_ < 0) {
        // Saved first because close may overwrite errno. The destructor does not run when a
        // constructor throws, so the eventfd is closed here.
        const int code = errno;
        close(wakeFd_);
        throw std::system_error(code, std::generic_category(), "epoll_create1");
    }
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.fd = wakeFd_;
    epoll_ctl(epollFd_, EPOLL_CTL_ADD, wakeFd_, &wake);
}

Reactor::~Reactor() {
    close(epollFd_);
    close(wakeFd_);
}

HWND Reactor::RegisterWindow(Handler handler) {
    const HWND id = nextWindow_++;
    windows_.emplace(id, std::move(handler));
    return id;
}

void Reactor::UnregisterWindow(HWND window) {
    windows_.erase(window);
}

void Reactor::PostMessage(HWND window, unsigned message, std::uintptr_t wParam,
                          std::intptr_t lParam) {
    {
        // The message is queued before the wake is written, so a pass woken by it finds the
        // message.
        std::lock_guard lock(postedMutex_);
        posted_.push_back({window, message, wParam, lParam});
    }
    const std::uint64_t one = 1;
    // A full counter still wakes the poll, so a failed write loses nothing.
    [[maybe_unused]] auto written = write(wakeFd_, &one, sizeof one);
}

void Reactor::Watch(int fd, short events, std::function<void(short)> ready) {
    // Read before the assignment below creates an entry, as it picks between changing and adding
    // in the epoll set.
    const bool known = watches_.contains(fd);
    watches_[fd] = WatchEntry{events, std::move(ready)};
    epoll_event event{};
    event.events = ((events & POLLIN) ? EPOLLIN : 0u) | ((events & POLLOUT) ? EPOLLOUT : 0u);
    event.data.fd = fd;
    // A descriptor closed and reused under the same number is no longer in the set.
    if (epoll_ctl(epollFd_, known ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &event) != 0) {
        epoll_ctl(epollFd_, known ? EPOLL_CTL_ADD : EPOLL_CTL_MOD, fd, &event);
    }
}

void Reactor::Unwatch(int fd) {
    if (watches_.erase(fd) > 0) epoll_ctl(epollFd_, EPOLL_CTL_DEL, fd, nullptr);
}

int Reactor::AddPoller(std::function<void()> poll) {
    const int id = nextPoller_++;
    pollers_.emplace(id, std::move(poll));
    // Seen through NotifyFd: a loop that waits on it learns that passes are wanted.
    const std::uint64_t one = 1;
    [[maybe_unused]] auto written = write(wakeFd_, &one, sizeof one);
    return id;
}

void Reactor::RemovePoller(int id) {
    pollers_.erase(id);
}

void Reactor::RunOnce(std::chrono::milliseconds maxWait) {
    if (running_) return;
    running_ = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{running_};

    std::vector<pollfd> fds;
    fds.push_back({wakeFd_, POLLIN, 0});
    for (const auto& [fd, entry] : watches_) fds.push_back({fd, entry.events, 0});
    // With a poller registered, a wait of 100 ms is cut to 5 ms; a shorter one stays as it is.
    if (!pollers_.empty() && maxWait > kPollerSlice) maxWait = kPollerSlice;
    {
        std::lock_guard lock(postedMutex_);
        if (!posted_.empty()) maxWait = std::chrono::milliseconds{0};
    }
    // After a timeout or an interrupted poll the descriptors are skipped, but pollers and queued
    // messages still get their turn.
    if (poll(fds.data(), fds.size(), static_cast<int>(maxWait.count())) > 0) {
        if (fds[0].revents != 0) {
            std::uint64_t count;
            // One read takes the counter back to zero, however many posts raised it.
            [[maybe_unused]] auto got = read(wakeFd_, &count, sizeof count);
        }
        for (std::size_t i = 1; i < fds.size(); ++i) {
            if (fds[i].revents == 0) continue;
            // An earlier callback may have dropped or replaced this watch.
            const auto found = watches_.find(fds[i].fd);
            if (found == watches_.end()) continue;
            // Called through a copy, since the callback may unwatch or replace itself and so
            // destroy the stored function while it runs.
            auto ready = found->second.ready;
            ready(fds[i].revents);
        }
    }
    std::vector<int> pollerIds;
    for (const auto& [id, poll] : pollers_) pollerIds.push_back(id);
    for (int id : pollerIds) {
        // An earlier poller may have removed this one.
        const auto found = pollers_.find(id);
        if (found == pollers_.end()) continue;
        auto poll = found->second;
        poll();
    }
    DeliverPosted();
}

void Reactor::DeliverPosted() {
    // Swapping the queue out leaves the mutex free while handlers run, so they can post without a
    // deadlock.
    std::vector<Posted> batch;
    {
        std::lock_guard lock(postedMutex_);
        batch.swap(posted_);
    }
    for (const Posted& notice : batch) {
        const auto found = windows_.find(notice.window);
        if (found == windows_.end()) continue;
        auto handler = found->second;
        handler(notice.message, notice.wParam, notice.lParam);
    }
}

}  // namespace netcomp
