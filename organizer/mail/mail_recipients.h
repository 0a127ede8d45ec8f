// The To text of the e-mail dialog: adding and removing a picked address, and what it gives
// the mail client as envelope recipients and To header.
#pragma once

#include <string>
#include <vector>

// The To text after the address is ticked: the address alone, or appended after "; ".
std::string WithAddress(const std::string& to, const std::string& address);

// The To text after the address is unticked: every entry (between ";") that is the address,
// whatever its letter case, is removed whole; an address that only holds it stays.
std::string WithoutAddress(const std::string& to, const std::string& address);

// The envelope recipients: the trimmed text cut at every ";", each piece trimmed, empty ones
// kept (the server refuses them); none for an empty text. A comma separates nothing.
std::vector<std::string> RecipientsOf(const std::string& to);

// The To header: every ";" a ",", every blank removed.
std::string ToHeaderOf(const std::string& to);

// The lines of an edited text as the body is handed out: split at its line ends, with no
// line after a final line end and none at all for an empty text.
std::vector<std::string> BodyLines(const std::string& text);
