// The organizer's one set-up of the network components: the notice loop, the Winsock library
// they load by name, the clock of their count-downs, the pump hook that their waits call and
// the message boxes they show. The whois look-up, the dial-up connection, the modem dialler
// and the mail client all take what they need from here.
#pragma once

#include <QSocketNotifier>
#include <QTimer>
#include <memory>

#include "netcomp/clock.h"
#include "netcomp/reactor.h"
#include "netcomp/wait_env.h"
#include "netcomp/winsock_api.h"
#include "netcomp/winsock_library.h"
#include "organizer/network/organizer_prompts.h"

class OrganizerNetwork {
  public:
    OrganizerNetwork();
    ~OrganizerNetwork();
    OrganizerNetwork(const OrganizerNetwork&) = delete;
    OrganizerNetwork& operator=(const OrganizerNetwork&) = delete;

    netcomp::Reactor& Reactor() { return reactor_; }
    netcomp::TnkWinsock& Winsock() { return winsock_; }
    const netcomp::MonotonicClock& Clock() const { return clock_; }
    netcomp::Prompts& Prompts() { return prompts_; }

    // What a waiting component is given: its pump runs the notice loop, then lets the
    // program's pending events run except user input, so no command starts inside the wait.
    netcomp::WaitEnv Wait();
    // The same, but a key press of Esc runs cancel (which must end the wait); other input is
    // dropped rather than let through.
    netcomp::WaitEnv EscapableWait(std::function<void()> cancel);

    // While held, the program's own event loop runs the notice loop too: the mail client's
    // requests advance from there while its dialog is open, woken by the sockets' own
    // notifications (and only while a request runs, every few milliseconds for its
    // count-down). Holds nest.
    void HoldLoop();
    void ReleaseLoop();
    // Whether the notice loop is run on a timer now (only while work that no descriptor
    // shows is pending).
    bool Polling() const { return pollTimer_.isActive(); }

  private:
    netcomp::Reactor reactor_;
    netcomp::WinsockRegistry registry_;
    netcomp::TnkWinsock winsock_{registry_};
    netcomp::SteadyClock clock_;
    OrganizerPrompts prompts_;
    // Runs the notice loop after the program's loop and the timer (while held).
    void RunLoop();
    std::unique_ptr<QSocketNotifier> notifier_;
    QTimer pollTimer_;
    int loopHolds_ = 0;
};
