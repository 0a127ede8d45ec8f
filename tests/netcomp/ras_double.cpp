// A remote-access library for the tests: a phone book, connections and dials that behave as
// the test sets them up through the RasDouble* functions. Dial progress is reported through
// the notifier from inside RasDialA, as queued notices that the dialling side sees only
// while it waits.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "netcomp/ras_abi.h"

namespace {

// Plays the remote-access library from one in-memory state. The RasDouble* functions fill that
// state and read back what was recorded, while the library functions answer from it. A dial
// replays the scripted states; a clean kRasConnected adds a connection to the list, which
// RasEnumConnectionsA then reports until RasHangUpA takes it out. The state outlives a single test
// as long as the library stays loaded, so RasDoubleReset has to come before the set-up of a new
// case.
struct Connection {
    RasConnHandle handle;
    std::string entry;
    std::string ip;
};

// The initial values here are also what RasDoubleReset restores, so a new field needs a default
// that means "nothing happened yet".
struct State {
    std::vector<std::string> entries;
    std::vector<Connection> connections;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> dialScript;  // state, error
    std::uint32_t dialFailure = 0;
    bool passwordSaved = false;
    std::vector<RasConnHandle> hungUp;
    std::vector<std::string> dialled;
    // Written by both RasSetEntryDialParamsA and RasDialA, so it holds the password of whichever
    // was called last.
    std::string lastPassword;
    // -1 means RasSetEntryDialParamsA has not been called since the reset, which a plain 0 could
    // not be told apart from.
    int lastRemovePassword = -1;
    int enumCalls = 0;
    // One counter serves connections added by the test and those made by a dial, so between two
    // resets no handle is given out twice.
    RasConnHandle nextHandle = 100;
};

// The local static is built on the first call, and the control and library functions share it.
State& Double() {
    static State state;
    return state;
}

// N is deduced from the target array, so the cut follows the field's own size: in a field of 5,
// "abcdef" becomes "abcd" and the terminator.
template <std::size_t N>
void Copy(char (&target)[N], const std::string& text) {
    const std::size_t n = std::min(text.size(), N - 1);
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
}

}  // namespace

extern "C" {

// ---- Control of the double
void RasDoubleReset() {
    // Assigning a fresh State drops script, history and failure in one step and restarts the
    // handles at 100, so handles from before a reset can turn up again.
    Double() = State{};
}
void RasDoubleAddEntry(const char* name) {
    Double().entries.push_back(name);
}
RasConnHandle RasDoubleAddConnection(const char* entry, const char* ip) {
    const RasConnHandle handle = Double().nextHandle++;
    Double().connections.push_back({handle, entry, ip});
    return handle;
}
void RasDoubleScriptState(std::uint32_t state, std::uint32_t error) {
    Double().dialScript.emplace_back(state, error);
}
void RasDoubleFailDial(std::uint32_t error) {
    // Stays in force for each later dial until it is set to 0 or the double is reset.
    Double().dialFailure = error;
}
void RasDoubleSetPasswordSaved(int saved) {
    Double().passwordSaved = saved != 0;
}
int RasDoubleHangUpCount() {
    return static_cast<int>(Double().hungUp.size());
}
RasConnHandle RasDoubleHungUp(int i) {
    // The index must lie between 0 and RasDoubleHangUpCount() - 1; the order is that of the
    // hang-up calls.
    return Double().hungUp[static_cast<std::size_t>(i)];
}
int RasDoubleDialCount() {
    return static_cast<int>(Double().dialled.size());
}
const char* RasDoubleLastPassword() {
    // The pointer leads into the state, so it must be copied before the next dial, password change
    // or reset.
    return Double().lastPassword.c_str();
}
int RasDoubleLastRemovePassword() {
    return Double().lastRemovePassword;
}
int RasDoubleEnumCalls() {
    return Double().enumCalls;
}

// ---- The library
std::uint32_t RasEnumEntriesA(const char*, const char*, RasEntryNameRecord* entries,
                              std::uint32_t* bufferSize, std::uint32_t* count) {
    ++Double().enumCalls;
    // The caller has to fill in the size of the first record before the call, even when it only
    // wants to learn how much room is needed.
    if (!entries || entries[0].size != sizeof(RasEntryNameRecord)) return 632;
    const std::uint32_t needed =
        static_cast<std::uint32_t>(Double().entries.size() * sizeof(RasEntryNameRecord));
    // Nothing is copied unless the whole list fits: with 42 entries and room for one, the caller
    // gets the size of 42 records back and must call again. An empty phone book needs 0 bytes, so
    // it succeeds with a count of 0.
    if (*bufferSize < needed) {
        *bufferSize = needed;
        return kRasErrorBufferTooSmall;
    }
    for (std::size_t i = 0; i < Double().entries.size(); ++i) {
        entries[i].size = sizeof(RasEntryNameRecord);
        Copy(entries[i].entryName, Double().entries[i]);
    }
    *count = static_cast<std::uint32_t>(Double().entries.size());
    return 0;
}

std::uint32_t RasEnumConnectionsA(RasConnRecord* connections, std::uint32_t* bufferSize,
                                  std::uint32_t* count) {
    if (!connections || connections[0].size != sizeof(RasConnRecord)) return 632;
    const std::uint32_t needed =
        static_cast<std::uint32_t>(Double().connections.size() * sizeof(RasConnRecord));
    // Same two-step protocol as for the entries: report the needed size first, copy on the call
    // that brings enough room.
    if (*bufferSize < needed) {
        *bufferSize = needed;
        return kRasErrorBufferTooSmall;
    }
    for (std::size_t i = 0; i < Double().connections.size(); ++i) {
        connections[i].size = sizeof(RasConnRecord);
        connections[i].handle = Double().connections[i].handle;
        Copy(connections[i].entryName, Double().connections[i].entry);
    }
    *count = static_cast<std::uint32_t>(Double().connections.size());
    return 0;
}

std::uint32_t RasGetProjectionInfoA(RasConnHandle connection, std::uint32_t projection, void* info,
                                    std::uint32_t* size) {
    if (projection != kRasProjectionPppIp || *size < sizeof(RasPppIpRecord)) return 632;
    auto* ip = static_cast<RasPppIpRecord*>(info);
    for (const Connection& c : Double().connections) {
        // The address is the one given when the connection was added; a dialled connection has the
        // fixed 10.0.0.2.
        if (c.handle == connection) {
            Copy(ip->ipAddress, c.ip);
            return 0;
        }
    }
    return 6;  // no such handle
}

std::uint32_t RasGetEntryDialParamsA(const char*, RasDialParamsRecord* params,
                                     std::int32_t* passwordSaved) {
    if (params->size != sizeof(RasDialParamsRecord)) return 632;
    // Entry names ignore letter case, as the phone book does.
    const auto& entries = Double().entries;
    if (std::none_of(entries.begin(), entries.end(), [&](const std::string& entry) {
            return strcasecmp(entry.c_str(), params->entryName) == 0;
        })) {
        return 623;  // no such entry
    }
    *passwordSaved = Double().passwordSaved ? 1 : 0;
    return 0;
}

std::uint32_t RasSetEntryDialParamsA(const char*, RasDialParamsRecord* params,
                                     std::int32_t removePassword) {
    Double().lastPassword = params->password;
    Double().lastRemovePassword = removePassword;
    return 0;
}

std::uint32_t RasDialA(const void*, const char*, RasDialParamsRecord* params, RasNotifier notifier,
                       void* context, RasConnHandle* connection) {
    Double().dialled.push_back(params->entryName);
    Double().lastPassword = params->password;
    *connection = Double().nextHandle++;
    // The handle has already been stored by now, so a refused dial still leaves the caller
    // something to hang up. The script is not played in this case.
    if (Double().dialFailure != 0) return Double().dialFailure;
    // The script is read, not used up: a second dial replays the same states.
    for (const auto& [state, error] : Double().dialScript) {
        // The connection is listed before its notice goes out, so whoever reacts to the notice by
        // listing connections already finds it.
        if (state == kRasConnected && error == 0) {
            Double().connections.push_back({*connection, params->entryName, "10.0.0.2"});
        }
        notifier(context, state, error);
    }
    // An error in the script reaches the caller through the notifier alone; the dial itself still
    // reports success.
    return 0;
}

std::uint32_t RasHangUpA(RasConnHandle connection) {
    // Recorded before the search, so a handle that is not in the list, such as that of a failed
    // dial, counts as a hang-up too.
    Double().hungUp.push_back(connection);
    auto& list = Double().connections;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Connection& c) { return c.handle == connection; }),
               list.end());
    return 0;
}

std::uint32_t RasGetErrorStringA(std::uint32_t error, char* buffer, std::uint32_t size) {
    std::string text;
    if (error == 678) text = "The remote computer did not answer.";
    if (error == 623) text = "The phone book entry was not found.";
    // An error without a text fails here, which lets a test see the component's own wording. The
    // check for 0 also keeps size - 1 below from wrapping round, as size is unsigned.
    if (text.empty() || size == 0) return 87;
    std::strncpy(buffer, text.c_str(), size - 1);
    // strncpy adds no terminator when the text fills the space it is given.
    buffer[size - 1] = '\0';
    return 0;
}

// The library's own wording wins over the component's English fallbacks.
int LoadStringA(std::uint32_t id, char* buffer, int size) {
    // A single text is supplied; 0 for the other ids means there is none.
    if (id != 131 || size <= 0) return 0;
    std::strncpy(buffer, "Signed in (test double)", static_cast<std::size_t>(size) - 1);
    buffer[size - 1] = '\0';
    return static_cast<int>(std::strlen(buffer));
}
}
