// The records of the link database links.db: web links and e-mail addresses, each with a
// display name. The key rule and the record are written once here, so they are the same for
// every writer (common/link_repository.h does the storing).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace common {

// The key of a link: an address holding "@" is an e-mail address, stored with the letters A
// to Z lower-cased and every "mailto:" removed; then blanks are trimmed at both ends and the
// key cut to the key length. Web links keep their letter case.
std::string LinkKey(std::string_view link);
// A key holding "@" is an e-mail address; any other key is a web link.
bool IsEmailLinkKey(std::string_view key);

struct LinkRecord {
    std::string name;                 // the site's description or the person's name
    std::array<std::string, 3> more;  // three further lines, left empty by every writer

    bool operator==(const LinkRecord&) const = default;
};

// A 32-bit little-endian length and the four lines, each ended by CR LF.
std::string EncodeLinkRecord(const LinkRecord& record);
// Lines after the length, missing ones empty; throws EDamagedRecord when the length runs past
// the end of the value.
LinkRecord DecodeLinkRecord(std::string_view value);

struct StoredLink {
    std::string key;
    LinkRecord record;
};

}  // namespace common
