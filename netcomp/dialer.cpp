#include "netcomp/dialer.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace netcomp {
namespace {

struct Texts {
    std::string confirmBefore, confirmAfter;
    std::string openFailedBefore, openFailedAfter;
    std::string pickUp;
    std::string dialFailed;
};

const Texts& TextsFor(TLanguage language) {
    static const Texts kEnglish{
        "About to dial the number ", ". Are you sure?", "Unable to open ", "", "Pick up phone",
        "Unable to dial number"};
    static const Texts kDutch{"Weet u zeker dat u nummer ",
                              " wilt kiezen ?",
                              "Kan ",
                              " niet openen",
                              "Pak de telefoon op",
                              "Kan dit nummer niet kiezen"};
    static const Texts kGerman{
        "Wollen Sie die Nummer ",
        " wählen ?",
        "Fehler beim Ansprechen des COM ",
        " Ports. Bitte überprüfen Sie, ob das Modem richtig angeschlossen ist und ob keine "
        "weitere Kommunikationssoftware aktiv ist.",
        "Nummer gewählt - Bitte nehmen Sie den Hörer ab und klicken dann auf OK",
        "Kann die angegebene Nummer nicht erreichen !"};
    switch (language) {
        case TLanguage::dlDutch:
            return kDutch;
        case TLanguage::dlGerman:
            return kGerman;
        default:
            return kEnglish;
    }
}

// Closes the port on every way out.
struct Port {
    int fd;
    ~Port() {
        if (fd >= 0) close(fd);
    }
};

}  // namespace

std::string TDialer::DialablePart(const std::string& number) {
    static constexpr std::string_view kDialCharacters = "0123456789 -()+.,*#";
    return number.substr(0, number.find_first_not_of(kDialCharacters));
}

std::string TDialer::PortName() const {
    return "COM" + std::to_string(static_cast<int>(ComPort) + 1);
}

void TDialer::Dial(std::string& result) {
    if (Mode == TMode::mTapi) {
        result = "TapiNotAvailable";
        return;
    }
    const Texts& texts = TextsFor(Language);
    const std::string number = DialablePart(NumberToDial);
    if (Confirm && !prompts_.Confirm(texts.confirmBefore + number + texts.confirmAfter)) {
        return;
    }
    const auto index = static_cast<std::size_t>(ComPort);
    // Write only, never the controlling terminal, never created when missing; non-blocking so
    // that a stuck port cannot hang the program.
    Port port{index < ports_.size()
                  ? open(ports_[index].c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)
                  : -1};
    // A modem is a character device: a regular file, a FIFO or a folder named in the settings
    // is left untouched. Not shared: another program holding the modem keeps it.
    struct stat kind {};
    if (port.fd >= 0 && (fstat(port.fd, &kind) != 0 || !S_ISCHR(kind.st_mode) ||
                         flock(port.fd, LOCK_EX | LOCK_NB) != 0)) {
        close(port.fd);
        port.fd = -1;
    }
    if (port.fd < 0) {
        result = "COMOPENERROR";
        prompts_.Error(texts.openFailedBefore + PortName() + texts.openFailedAfter);
        return;
    }
    // The modem must get the bytes as written: a terminal's output processing would turn
    // the LF into CR LF ("\r\r\n"). Speed, parity and the rest stay as the system has them.
    termios settings{};
    if (tcgetattr(port.fd, &settings) == 0 && (settings.c_oflag & OPOST) != 0) {
        settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        tcsetattr(port.fd, TCSANOW, &settings);
    }
    if (!WriteAll(port.fd, DialCommand + number + "\r\n")) {
        prompts_.Error(texts.dialFailed);
        result = "DIALERROR";
        return;
    }
    prompts_.Inform(texts.pickUp);
    result = "OK";
    // The modem lets go of the line; the call stays on the handset.
    WriteAll(port.fd, "ATH\r\n");
}

bool TDialer::WriteAll(int fd, const std::string& data) const {
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = write(fd, data.data() + written, data.size() - written);
        if (n > 0) {
            written += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
        pollfd ready{fd, POLLOUT, 0};
        if (poll(&ready, 1, static_cast<int>(WriteTimeOut.count())) <= 0) return false;
        if (ready.revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
    }
    return true;
}

}  // namespace netcomp
