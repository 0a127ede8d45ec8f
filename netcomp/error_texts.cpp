/*
 * Looks up the message for an error number in one fixed table that holds both the Winsock errors
 * and the components' own messages. ErrorText does the search and reports a missing number as an
 * empty optional; ErrorTextOrNumber builds on it and puts a generic text in that place, so its
 * result can be shown as it is. The table is constant and nothing else is shared, so the order of
 * calls does not matter.
 */
#include "netcomp/error_texts.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace netcomp {
namespace {

// The size is written out and must grow with each new entry: one entry too many does not compile,
// while one too few leaves a spare pair of 0 and an empty text, which would make a lookup of 0
// succeed. The numbers from 57000 on must agree with the ComponentText values in the header.
constexpr std::array<std::pair<int, std::string_view>, 76> kTexts{{
    {10000, "[0] No Error"},
    {10004, "[10004] Interrupted function call"},
    {10009, "[10009] Bad file number"},
    {10013, "[10013] Permission denied."},
    {10014, "[10014] Bad address"},
    {10022, "[10022] Invalid argument"},
    {10024, "[10024] Too many open files"},
    {10035, "[10035] Resource temporarily not available"},
    {10036, "[10036] Operation now in progress"},
    {10037, "[10037] Operation already in progress"},
    {10038, "[10038] Socket operation on non-socket"},
    {10039, "[10039] Destination address required"},
    {10040, "[10040] Message too long"},
    {10041, "[10041] Protocol wrong type for socket"},
    {10042, "[10042] Bad protocol option"},
    {10043, "[10043] Protocol not supported"},
    {10044, "[10044] Socket type not supported"},
    {10045, "[10045] Operation not supported"},
    {10046, "[10046] Protocol family not supported"},
    {10047, "[10047] Address family not supported by protocol family"},
    {10048, "[10048] Address already in use"},
    {10049, "[10049] Cannot assign requested address"},
    {10050, "[10050] Network is down"},
    {10051, "[10051] Network is unreachable"},
    {10052, "[10052] Network dropped connection or reset"},
    {10053, "[10053] Software caused connection abort"},
    {10054, "[10054] Connection reset by peer"},
    {10055, "[10055] No buffer space available"},
    {10056, "[10056] Socket is already connected"},
    {10057, "[10057] Socket is not connected"},
    {10058, "[10058] Can't send after socket shutdown"},
    {10059, "[10059] Too many references, can't splice"},
    {10060, "[10060] Connection timed out"},
    {10061, "[10061] Connection refused"},
    {10062, "[10062] Too many levels of symbolic links"},
    {10063, "[10063] File name too long"},
    {10064, "[10064] Host is down"},
    {10065, "[10065] No Route to Host"},
    {10066, "[10066] Directory not empty"},
    {10067, "[10067] Too many processes"},
    {10068, "[10068] Too many users"},
    {10069, "[10069] Disc Quota Exceeded"},
    {10070, "[10070] Stale NFS file handle"},
    {10071, "[10071] Too many levels of remote in path"},
    {10091, "[10091] Network subsystem is unavailable"},
    {10092, "[10092] WINSOCK DLL Version out of range"},
    {10093, "[10093] Successful WSAStartup() not yet performed"},
    {10094, "[10094] Graceful shutdown in progress"},
    {11001, "[11001] Host not found"},
    {11002, "[11002] Non-Authoritative Host not found"},
    {11003, "[11003] Non-Recoverable errors: FORMERR, REFUSED, NOTIMP"},
    {11004, "[11004] Valid name, no data record of requested type"},
    {57000, "Operation timed out"},
    {57001, "Operation has been canceled"},
    {57002, "Server property is required"},
    {57003, "Invalid Winsock version"},
    {57004, "Error resolving remote host"},
    {57005, "Service name is required"},
    {57006, "Proxy port is required"},
    {57007, "Invalid URL"},
    {57008, "You have to connect to the server first"},
    {57009, "Server is busy"},
    {57010, "Function %s not found"},
    {57011, "Winsock is not loaded"},
    {57012, "Winsock not found"},
    {57013, "Invalid query format.  @ symbol not present"},
    {57014, "Server returned invalid reply"},
    {57015, "IDs in the query and response are different"},
    {57016, "This is not a response"},
    {57017, "Domain server was unable to interpret a query"},
    {57018, "Domain server failure"},
    {57019, "Domain name does not exist"},
    {57020, "Not implemented"},
    {57021, "Domain server refused to return the information"},
    {57022, "Mail fields must not contain line breaks or other control characters"},
    {57023, "No recipients specified."},
}};

}  // namespace

// The text comes back exactly as stored, so the one for 57010 still holds its %s and the caller
// has to fill in the function's name.
std::optional<std::string> ErrorText(int code) {
    // A linear search, so entries need not be sorted; of two entries with the same number the
    // first would win.
    const auto* found = std::find_if(kTexts.begin(), kTexts.end(),
                                     [code](const auto& entry) { return entry.first == code; });
    // Code 0 ends here too, as the "[0] No Error" text is stored under 10000.
    if (found == kTexts.end()) return std::nullopt;
    // Copies the text, so the caller owns a string that does not point into the table.
    return std::string(found->second);
}

// For example, 10061 gives "[10061] Connection refused", while 10001, which has no entry, gives
// "Error #10001".
std::string ErrorTextOrNumber(int code) {
    return ErrorText(code).value_or("Error #" + std::to_string(code));
}

}  // namespace netcomp
