#include "organizer/whois/dial_settings.h"

#include "netcomp/mail_body.h"

DialSettings ReadDialSettings(const common::IniFile& ini) {
    DialSettings settings;
    const int port = ini.ReadInteger("Dialer", "Port", 0);
    if (port >= 0 && port <= 3) settings.port = static_cast<netcomp::TComPort>(port);
    settings.dialCommand = ini.ReadInteger("Dialer", "Command", 0) == 1 ? "ATDP" : "ATDT";
    settings.confirm = ini.ReadBool("Dialer", "Confirm", true);
    for (std::size_t i = 0; i < settings.devices.size(); ++i) {
        settings.devices[i] =
            ini.ReadString("Dialer", "COM" + std::to_string(i + 1), settings.devices[i]);
    }
    return settings;
}

std::optional<std::string> PhoneNumberOf(std::string_view spanText) {
    if (spanText.find(':') != 1) return std::nullopt;
    std::string_view rest = spanText.substr(2);
    rest = rest.substr(0, rest.find(':'));
    std::string number = netcomp::RemoveStyleCodes(rest);
    // The hot spot runs to the line's end, so blanks typed after the number belong to it.
    while (!number.empty() && (number.back() == ' ' || number.back() == '\t')) number.pop_back();
    return number;
}
