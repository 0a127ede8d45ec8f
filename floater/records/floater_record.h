// The document record as the floater stores it: a seven-line header with the name, no
// reminder, the time of storing twice, the image index -1 and no caret position, then the
// text as it came. The organizer reads this shorter header with its defaults.
#pragma once

#include <string>
#include <string_view>

#include "common/date_time.h"

namespace floater {

std::string FloaterHeaderText(std::string_view name, common::DateTime modified,
                              common::DateTime created);
std::string FloaterRecord(std::string_view name, std::string_view text, common::DateTime modified,
                          common::DateTime created);

}  // namespace floater
