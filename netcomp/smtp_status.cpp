/*
 * Turns a finished request and its error number into one status line. Any nonzero error wins over
 * the request type: smtpMail with 550 reads "Request Error... Rq=8 Error=550".
 */
#include "netcomp/smtp_status.h"

namespace netcomp {

std::string SmtpStatusText(TSmtpRequest rqType, int error) {
    if (error != 0) {
        return "Request Error... Rq=" + std::to_string(static_cast<int>(rqType)) +
               " Error=" + std::to_string(error);
    }
    switch (rqType) {
        case smtpConnect:
            return "Connected to server, sending message.";
        case smtpMail:
            return "Message Sent, closing connection.";
        case smtpQuit:
            return "Connection closed. Done.";
    }
    return {};
}

}  // namespace netcomp
