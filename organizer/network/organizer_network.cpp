#include "organizer/network/organizer_network.h"

#include <chrono>

#include "netcomp/posix_winsock.h"
#include "platform/application.h"
#include "platform/escapable_wait.h"

using namespace std::chrono_literals;

OrganizerNetwork::OrganizerNetwork() {
    netcomp::RegisterPosixWinsock(registry_, reactor_);
    // Often enough that a reply is taken up at once, without spinning while nothing comes.
    loopTimer_.setInterval(5);
    QObject::connect(&loopTimer_, &QTimer::timeout, [this] { reactor_.RunOnce(0ms); });
}

OrganizerNetwork::~OrganizerNetwork() {
    // Everything the library opened goes before the notice loop does.
    winsock_.Unload();
}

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
    if (loopHolds_++ == 0) loopTimer_.start();
}

void OrganizerNetwork::ReleaseLoop() {
    if (loopHolds_ > 0 && --loopHolds_ == 0) loopTimer_.stop();
}
