// The other program in the concurrency test: it saves one document and lists a category in a
// loop through the document repository, the organizer's own road to the database (which holds
// the database's lock around each operation), until the file named by its second argument
// appears. Prints how many saves it made. LOCK_FOLDER is where it locks when the lock file
// beside the database cannot be used, as the programs' private folder.
//
//     organizer_like_saver DATABASE STOP_FILE LOCK_FOLDER
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "common/document_record.h"
#include "common/document_repository.h"
#include "fileio/database_lock.h"
#include "store/qdb.h"

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const std::string database = argv[1];
    const std::string stopFile = argv[2];
    const std::string lockFolder = argv[3];
    int saves = 0;
    fileio::DatabaseLocks locks(fileio::FileEnv::Default(), [&] { return lockFolder; }, {});
    common::DocumentRepository repository([] { return std::make_unique<store::TQDB>(); }, nullptr,
                                          locks);
    repository.SetFileName(database);
    try {
        while (!std::filesystem::exists(stopFile)) {
            repository.Save("Inbox_Open", common::EncodeDocumentRecord(
                                              "Open\r\n", "saved " + std::to_string(saves)));
            ++saves;
            repository.ListCategory("Inbox", [](common::DocumentListing&) {});
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    std::printf("%d\n", saves);
    return 0;
}
