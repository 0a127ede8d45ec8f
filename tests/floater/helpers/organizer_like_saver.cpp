// The other program in the concurrency test: it saves one document and lists the database in
// a loop, each operation holding the database's lock as both programs do, until the file
// named by its second argument appears. Prints how many saves it made.
//
//     organizer_like_saver DATABASE STOP_FILE
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/document_record.h"
#include "fileio/database_lock.h"
#include "store/qdb.h"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string database = argv[1];
    const std::string stopFile = argv[2];
    int saves = 0;
    try {
        while (!std::filesystem::exists(stopFile)) {
            {
                fileio::DatabaseLock lock(database);
                store::TQDB db;
                db.SetFileName(database);
                const std::string record =
                    common::EncodeDocumentRecord("Open\r\n", "saved " + std::to_string(saves));
                if (db.LocateKey("Inbox_Open")) {
                    db.ChangeItem(record);
                } else {
                    db.AddItem(record, "Inbox_Open");
                }
                db.Close();
                ++saves;
            }
            {
                fileio::DatabaseLock lock(database);
                store::TQDB db;
                db.SetFileName(database);
                std::vector<std::string> keys;
                db.ListKeys(keys);
                db.Close();
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::printf("%d\n", saves);
    return 0;
}
