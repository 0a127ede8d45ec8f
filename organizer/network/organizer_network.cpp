/*
 * Drives the components' reactor either from the pump of a blocking wait or, while a hold is open,
 * from Qt's event loop. In a hold the reactor's descriptor wakes RunLoop, and a timer repeats it
 * while pollers remain. Holds are counted, so each HoldLoop needs its own ReleaseLoop.
 */
#include "organizer/network/organizer_network.h"

#include <chrono>

#include "netcomp/posix_winsock.h"
#include "platform/application.h"
#include "platform/escapable_wait.h"

using namespace std::chrono_literals;

OrganizerNetwork::OrganizerNetwork() {
    netcomp::RegisterPosixWinsock(registry_, reactor_);
    // Often enough for a request's count-down and name look-ups, which no descriptor shows.
    pollTimer_.setInterval(5);
    // RunLoop starts it again after a pass, so the ticks end once no poller is left.
    pollTimer_.setSingleShot(true);
    QObject::connect(&pollTimer_, &QTimer::timeout, [this] { RunLoop(); });
}

void OrganizerNetwork::RunLoop() {
    // A zero timeout keeps the program's event loop from blocking here.
    reactor_.RunOnce(0ms);
    if (loopHolds_ > 0 && reactor_.HasPollers()) {
        if (!pollTimer_.isActive()) pollTimer_.start();
    } else {
        pollTimer_.stop();
    }
}

OrganizerNetwork::~OrganizerNetwork() {
    // Everything the library opened goes before the notice loop does.
    winsock_.Unload();
}

// The pump captures this object, so the result must not outlive it.
netcomp::WaitEnv OrganizerNetwork::Wait() {
    return netcomp::WaitEnv{reactor_, clock_, [this] {
                                reactor_.RunOnce(10ms);
                                platform::Application::ProcessMessages();
                            }};
}

netcomp::WaitEnv OrganizerNetwork::EscapableWait(std::function<void()> cancel) {
    return netcomp::WaitEnv{reactor_, clock_, [this, cancel = std::move(cancel)] {
                                reactor_.RunOnce(10ms);
                                platform::ProcessMessagesOrEscape(cancel);
                            }};
}

void OrganizerNetwork::HoldLoop() {
    if (loopHolds_++ > 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(reactor_.NotifyFd(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { RunLoop(); });
    RunLoop();
}

void OrganizerNetwork::ReleaseLoop() {
    // A release without a hold is ignored and the count stays at 0.
    if (loopHolds_ == 0 || --loopHolds_ > 0) return;
    notifier_.reset();
    pollTimer_.stop();
}
