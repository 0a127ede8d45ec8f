/*
 * Turns the stored dialler options and a clicked hot spot's text into plain values for a dial,
 * keeping no state between calls.
 */
#include "organizer/whois/dial_settings.h"

#include "netcomp/mail_body.h"
#include "organizer/main_settings.h"

DialSettings ReadDialSettings(const common::IniFile& ini) {
    MainSettings options;
    ReadOptionSettings(ini, options);
    DialSettings settings;
    // Checked before the cast; outside the range the port keeps the struct's default.
    if (options.DialerPort >= 0 && options.DialerPort <= 3)
        settings.port = static_cast<netcomp::TComPort>(options.DialerPort);
    settings.dialCommand = options.DialerCommand == 1 ? "ATDP" : "ATDT";
    settings.confirm = options.DialerConfirm;
    settings.devices = {options.DialerDevice1, options.DialerDevice2, options.DialerDevice3,
                        options.DialerDevice4};
    return settings;
}

std::optional<std::string> PhoneNumberOf(std::string_view spanText) {
    // Position 1 also proves two characters exist, so substr(2) cannot throw; an empty text gives
    // npos and ends here.
    if (spanText.find(':') != 1) return std::nullopt;
    std::string_view rest = spanText.substr(2);
    // Without a second colon find gives npos and the whole rest stays; "#:555:x" gives "555".
    rest = rest.substr(0, rest.find(':'));
    std::string number = netcomp::RemoveStyleCodes(rest);
    // The hot spot runs to the line's end, so blanks typed after the number belong to it.
    while (!number.empty() && (number.back() == ' ' || number.back() == '\t')) number.pop_back();
    return number;
}
