/*
 * Lists the phone book through a component that lives only for the call, with a reactor and clock
 * of its own.
 */
#include "organizer/options/dial_up.h"

#include <stdexcept>

#include "netcomp/clock.h"
#include "netcomp/nk_ras.h"
#include "netcomp/reactor.h"

namespace {

// Listing the entries never asks or reports anything.
class NoPrompts : public netcomp::Prompts {
  public:
    bool Confirm(const std::string&) override { return false; }
    void Inform(const std::string&) override {}
    void Error(const std::string&) override {}
};

}  // namespace

std::optional<std::vector<std::string>> DialUpEntries(const std::string& libraryName) {
    // Declared before ras, which uses them, so that they are destroyed after it.
    netcomp::Reactor reactor;
    netcomp::SteadyClock clock;
    NoPrompts prompts;
    netcomp::TnkRas ras({reactor, clock, [&reactor] { reactor.RunOnce({}); }}, prompts,
                        libraryName);
    if (!ras.LibraryLoaded()) return std::nullopt;
    return ras.ServiceList();
}
