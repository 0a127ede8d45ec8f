// TDialer: dials a voice call for the user by sending a dial command to the modem on a serial
// port; the user then picks up the telephone. It talks to the user through message boxes in
// English, Dutch or German. The telephony service is not present on this system.
#pragma once

#include <array>
#include <chrono>
#include <string>

#include "netcomp/prompts.h"

namespace netcomp {

enum class TComPort { dpCOM1 = 0, dpCOM2 = 1, dpCOM3 = 2, dpCOM4 = 3 };
enum class TLanguage { dlEnglish = 0, dlDutch = 1, dlGerman = 2 };
enum class TMode { mDirect = 0, mTapi = 1 };

class TDialer {
  public:
    // The devices of COM1 to COM4.
    using PortPaths = std::array<std::string, 4>;
    static PortPaths DefaultPortPaths() {
        return {"/dev/ttyS0", "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
    }

    explicit TDialer(Prompts& prompts, PortPaths ports = DefaultPortPaths())
        : prompts_(prompts), ports_(std::move(ports)) {}

    TComPort ComPort = TComPort::dpCOM1;
    // Ask before dialling on the serial port.
    bool Confirm = false;
    std::string NumberToDial;
    TLanguage Language = TLanguage::dlEnglish;
    // Put in front of the number: "ATDT" (tone) or "ATDP" (pulse).
    std::string DialCommand;
    TMode Mode = TMode::mDirect;
    // How long a write may wait for the port to take the bytes.
    std::chrono::milliseconds WriteTimeOut{3000};

    // Places the call and puts the outcome's word into result: "OK", "COMOPENERROR",
    // "DIALERROR", or "TapiNotAvailable" for the telephony mode. Left unchanged when the user
    // declines. Never throws for a failed port: the user is told in a box. Only a character
    // device is taken as the port (anything else is not even written to: "COMOPENERROR"), and
    // of the number only its dial characters are sent (see DialablePart).
    void Dial(std::string& result);

    // The part of a number that a modem is given: the number up to its first character that
    // is no digit, blank, "-", "(", ")", "+", ".", ",", "*" or "#", so that text from
    // elsewhere ("5551234;ATZ") cannot add modem commands.
    static std::string DialablePart(const std::string& number);

  private:
    std::string PortName() const;
    bool WriteAll(int fd, const std::string& data) const;

    Prompts& prompts_;
    PortPaths ports_;
};

}  // namespace netcomp
