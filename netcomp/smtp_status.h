// The progress texts of sending a mail, as the status line shows them, and what a finished
// request of the client reads as there.
#pragma once

#include <string>

#include "netcomp/smtp_cli.h"

namespace netcomp {

// Shown when the open request is started.
inline constexpr const char* kSmtpStatusConnecting = "Initiating connection to server.";

// The text for a finished request: "Request Error... Rq=<type> Error=<error>" when it failed,
// else the progress that the next request of the chain (mail after open, quit after mail)
// stands for.
std::string SmtpStatusText(TSmtpRequest rqType, int error);

}  // namespace netcomp
