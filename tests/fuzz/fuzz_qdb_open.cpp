// Fuzz target: any bytes opened as a database file must be refused with a database error or
// read in full; never a crash, a hang or an escaped foreign exception. A file that opens is
// walked under a key filter, written back (compressed, and enciphered when it carries a
// password) and must then read back with the same keys and contents.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "store/qdb.h"

namespace {

// The password that the seed files with a password marker were written with.
constexpr const char* kFuzzPassword = "fuzz";

const std::string& ScratchFolder() {
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fuzz_qdb_open.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }();
    return folder;
}

// Every item that can be read, by key; items that cannot are reported and left out.
std::map<std::string, std::string> ReadAll(store::TQDB& db) {
    std::map<std::string, std::string> items;
    if (db.Count() == 0) return items;
    db.MoveFirst();
    for (int32_t i = 0; i < db.Count(); ++i) {
        std::string contents;
        try {
            db.ReadItem(contents);
            items[db.CurrentKey()] = contents;
        } catch (const store::EQDBError&) {
            // damaged compressed contents are reported, not fatal
        }
        db.MoveNext();
    }
    return items;
}

// The filters never raise; a walk under one visits exactly the keys that the listing gives.
void WalkFiltered(store::TQDB& db, const std::string& filter, bool grep) {
    db.SetUseGrepMatch(grep);
    db.SetFilter(filter);
    std::vector<std::string> keys;
    db.ListKeys(keys);
    std::vector<std::string> walked;
    if (!keys.empty()) {
        db.MoveFirst();
        walked.push_back(db.CurrentKey());
        for (;;) {
            const int32_t before = db.CurrentIndex();
            db.MoveNext();
            if (db.CurrentIndex() == before) break;
            walked.push_back(db.CurrentKey());
        }
    }
    if (walked != keys) std::abort();
    db.SetFilter("");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name = ScratchFolder() + "/input.db";
    std::filesystem::remove(ScratchFolder() + "/1.input.db");
    if (FILE* f = std::fopen(name.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        std::abort();
    }
    auto givePassword = [](std::string& password) { password = kFuzzPassword; };
    std::map<std::string, std::string> items;
    try {
        store::TQDB db;
        db.OnDemandPassword = givePassword;
        db.SetFileName(name);
        items = ReadAll(db);
        if (db.Count() > 0) {
            const std::string first = db.KeyAt(0);
            WalkFiltered(db, first.substr(0, 2), false);
            WalkFiltered(db, "<" + first.substr(first.size() / 2) + ">", false);
            WalkFiltered(db, first.substr(0, 3), true);
        }
        std::vector<std::string> keys;
        db.ListKeys(keys);
        if (db.SettingExists("QDBCaseSensitive")) db.ReadSetting();
        // Written back with every readable item compressed.
        db.SetCompression(true);
        for (const auto& [key, contents] : items) {
            if (!db.LocateKey(key)) std::abort();
            db.ChangeItem(contents);
        }
        db.Close();
    } catch (const store::EQDBError&) {
        return 0;
    }
    store::TQDB again;
    again.OnDemandPassword = givePassword;
    again.SetFileName(name);
    const std::map<std::string, std::string> reread = ReadAll(again);
    if (reread != items) std::abort();
    again.Close();
    return 0;
}
