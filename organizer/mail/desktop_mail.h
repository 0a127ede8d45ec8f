// Handing a mail to the desktop's mail program through xdg-email, which opens its compose
// window filled in; the user sends from there. The mail is given as one mailto URI, built
// and percent-encoded here, so that nothing of its text is read as an option, as a shell
// escape or as a further field of the URI; xdg-email is started without a shell.
#pragma once

#include <chrono>
#include <optional>
#include <string>

inline constexpr const char* kDesktopMailProgram = "xdg-email";

// True when xdg-email is found on the PATH.
bool DesktopMailAvailable();

// The mailto URI of a mail to `to` (none when empty) with this subject and body: every byte
// but the unreserved ones (and "@" in the address) percent-encoded, the body's line ends as
// LF. Nothing when `to` is not one plain address: it holds "?", "&", "%", ",", ";", "#",
// "<", ">", a blank or a control character, or starts with "-".
std::optional<std::string> DesktopMailUri(const std::string& to, const std::string& subject,
                                          const std::string& body);

// The longest argument Linux hands to a program it starts (MAX_ARG_STRLEN: 32 pages of
// 4 KiB, the closing NUL included): a longer URI makes the start itself fail.
inline constexpr std::size_t kLongestProgramArgument = 32 * 4096;

// The message for a mail whose URI of `uriBytes` bytes is too long to hand over: what and
// why, and the command that sends it instead.
std::string TooLongForDesktopMail(std::size_t uriBytes);

// Starts xdg-email with the URI as its only argument and waits up to `patience` for its
// verdict, letting pending events run except user input. False when it could not start or
// ended with a failure; a program still running after `patience` has taken the mail over, and
// is left to it.
bool HandToDesktopMail(const std::string& uri, std::chrono::milliseconds patience);
