// Translation of the system's error numbers into the Winsock numbers that the components'
// texts are written in.
#pragma once

namespace netcomp {

// The Winsock number for an errno value; never 0, so a failed call always carries an error
// (an errno with no Winsock counterpart gives WSASYSCALLFAILURE).
int WinsockCodeFromErrno(int error);

// The Winsock number for a getaddrinfo result (EAI_...); never 0. `systemError` is the
// errno that goes with EAI_SYSTEM.
int WinsockCodeFromLookup(int gaiError, int systemError);

}  // namespace netcomp
