// Fuzz target: any bytes opened as a database file must be refused with a database error or
// read in full; never a crash, a hang or an escaped foreign exception.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "store/qdb.h"

namespace {

const std::string& ScratchFolder() {
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "fuzz_qdb_open.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }();
    return folder;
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
    store::TQDB db;
    try {
        db.SetFileName(name);
        if (db.Count() > 0) db.MoveFirst();
        for (int32_t i = 0; i < db.Count(); ++i) {
            std::string contents;
            try {
                db.ReadItem(contents);
            } catch (const store::EQDBError&) {
                // an item that cannot be read (e.g. compressed) is reported, not fatal
            }
            db.MoveNext();
        }
        std::vector<std::string> keys;
        db.ListKeys(keys);
        if (db.SettingExists("QDBCaseSensitive")) db.ReadSetting();
        db.Close();
    } catch (const store::EQDBError&) {
    }
    return 0;
}
