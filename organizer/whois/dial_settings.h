// What dialling a phone number written in a document needs: the number taken from the
// hot spot's text, and the [Dialer] settings, read on every dial.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "common/ini_file.h"
#include "netcomp/dialer.h"

struct DialSettings {
    netcomp::TComPort port = netcomp::TComPort::dpCOM1;
    std::string dialCommand = "ATDT";
    bool confirm = true;
    // The serial devices that stand for COM1 to COM4.
    netcomp::TDialer::PortPaths devices = netcomp::TDialer::DefaultPortPaths();
};

// The [Dialer] rows of the options' table, read in one read of the file, as the dialler takes
// them: Port 0-3 picks COM1-COM4 (anything else COM1); Command 1 dials with pulses, any other value
// with tones; Confirm asks before dialling. COM1 to COM4 name the devices of the four ports.
DialSettings ReadDialSettings(const common::IniFile& ini);

// The number of a phone hot spot's text ("#:" and the number): what follows the first ":" up
// to the next ":" or the end, without style codes and trailing blanks. Nothing when the first
// ":" is not the text's second character.
std::optional<std::string> PhoneNumberOf(std::string_view spanText);
