// The link database links.db: web links and e-mail addresses, each with a display name. Both
// programs store links through here, so the key rule and the record are the same for every
// writer.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "fileio/database_lock.h"
#include "store/qdb.h"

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

// Adds the link, or replaces the record of a link with the same key (keys compare without
// regard to case, so the stored key keeps the letters of its first addition). One database
// operation on databasePath with db, holding the database's lock from locks (or failing with
// fileio::EDatabaseInUse, changing nothing). Database errors pass on.
void StoreLink(store::TQDB& db, fileio::DatabaseLocks& locks, const std::string& databasePath,
               std::string_view link, const LinkRecord& record);

// Deletes the record of the key when there is one, and compacts the file in every case. One
// database operation as StoreLink's.
void DeleteLink(store::TQDB& db, fileio::DatabaseLocks& locks, const std::string& databasePath,
                const std::string& key);

struct StoredLink {
    std::string key;
    LinkRecord record;
};

// Every link of the database in key order, with its record; a record that does not read
// comes with an empty one, so that one damaged record does not hide the others. Read through
// db, which is made read-only: reading writes nothing and makes no file (a database that does
// not exist is an empty list), and it takes no lock, since what it reads stays whole through
// its own open file while another program replaces the database. Database errors pass on.
std::vector<StoredLink> ReadLinks(store::TQDB& db, const std::string& databasePath);

}  // namespace common
