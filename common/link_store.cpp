#include "common/link_store.h"

#include "common/ascii_case.h"
#include "common/document_key.h"
#include "common/document_record.h"

namespace common {

namespace {

constexpr std::string_view kMailto = "mailto:";
constexpr std::string_view kLineEnd = "\r\n";

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace

std::string LinkKey(std::string_view link) {
    std::string key(link);
    if (key.find('@') != std::string::npos) {
        key = AsciiLowered(std::move(key));
        for (std::size_t at = key.find(kMailto); at != std::string::npos; at = key.find(kMailto)) {
            key.erase(at, kMailto.size());
        }
    }
    return CutKey(TrimBlanks(key));
}

bool IsEmailLinkKey(std::string_view key) {
    return key.find('@') != std::string_view::npos;
}

std::string EncodeLinkRecord(const LinkRecord& record) {
    std::string text = record.name + std::string(kLineEnd);
    for (const std::string& line : record.more) text += line + std::string(kLineEnd);
    std::string value;
    AppendLengthPrefixed(value, text);
    return value;
}

LinkRecord DecodeLinkRecord(std::string_view value) {
    const std::string whole = TakeLengthPrefixed(value);
    std::string_view text = whole;
    LinkRecord record;
    std::string* lines[] = {&record.name, &record.more[0], &record.more[1], &record.more[2]};
    for (std::string* line : lines) {
        if (text.empty()) break;
        std::size_t end = text.find_first_of("\r\n");
        *line = std::string(text.substr(0, end));
        if (end == std::string_view::npos) break;
        // CR LF, or a lone CR or LF, ends a line.
        std::size_t next = end + 1;
        if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
        text.remove_prefix(next);
    }
    return record;
}

void StoreLink(store::TQDB& db, fileio::DatabaseLocks& locks, const std::string& databasePath,
               std::string_view link, const LinkRecord& record) {
    const std::string key = LinkKey(link);
    const std::string value = EncodeLinkRecord(record);
    fileio::DatabaseLock lock(locks, databasePath);
    db.SetFileName(databasePath);
    if (db.LocateKey(key)) {
        db.ChangeItem(value);
    } else {
        db.AddItem(value, key);
    }
    // Closed while the lock is held, so that the file is written before another program's
    // operation begins; a failed write reaches the caller.
    db.Close();
}

void DeleteLink(store::TQDB& db, fileio::DatabaseLocks& locks, const std::string& databasePath,
                const std::string& key) {
    fileio::DatabaseLock lock(locks, databasePath);
    db.SetFileName(databasePath);
    if (db.Count() > 0 && db.LocateKey(key)) db.DeleteItem();
    db.CompactData();
    db.Close();
}

std::vector<StoredLink> ReadLinks(store::TQDB& db, const std::string& databasePath) {
    std::vector<StoredLink> links;
    // Opening a missing database would make it: a list nobody has written yet is empty.
    if (!db.Env().Exists(databasePath)) return links;
    db.SetReadOnly(true);
    db.SetFileName(databasePath);
    if (db.Count() > 0) {
        links.reserve(static_cast<std::size_t>(db.Count()));
        db.MoveFirst();
        for (int32_t i = 0; i < db.Count(); ++i) {
            StoredLink link;
            link.key = db.CurrentKey();
            std::string value;
            db.ReadItem(value);
            try {
                link.record = DecodeLinkRecord(value);
            } catch (const EDamagedRecord&) {
                link.record = {};
            }
            links.push_back(std::move(link));
            db.MoveNext();
        }
    }
    db.Close();
    return links;
}

}  // namespace common
