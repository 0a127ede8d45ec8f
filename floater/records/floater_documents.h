// The floater's writer of documents into the organizer's document database, through the
// repository both programs share. Every operation holds the database's lock from the first
// opening of the file to the last closing, so that no other program's operation comes in
// between.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/date_time.h"
#include "common/document_repository.h"
#include "fileio/file_env.h"

namespace floater {

class FloaterDocuments {
  public:
    // now() gives the time of storing; it is read twice per record, for the two date lines.
    FloaterDocuments(fileio::FileEnv& env, std::string databasePath,
                     std::function<common::DateTime()> now);

    const std::string& DatabasePath() const { return databasePath_; }

    bool RecordExists(const std::string& key);
    // Stores the document under path + "_" + name, replacing a record of that key.
    void Add_UpdateToDB(const std::string& categoryPath, const std::string& name,
                        const std::string& text);
    // Makes the name free in the category (the name itself, else name + " 1", " 2", ...) and
    // stores the document under it, in one operation, so that nothing can take the name in
    // between. Returns the name used. An existing document is never replaced.
    std::string AddNewDocument(const std::string& categoryPath, const std::string& name,
                               const std::string& text);
    struct Imported {
        int stored = 0;
        // A line for each file that is no text file (it holds NUL bytes); empty when none.
        std::string notText;
    };
    // Each existing regular file, given by its absolute path, becomes a document of the
    // category, named after the file by the name rule, its text as UTF-8 with its lines each
    // ended by CR LF. Names that are not such files are passed over; a file that is no text
    // file is passed over and told of. A failure ends the import there, the documents stored
    // before staying stored.
    Imported ImportLocalFiles(const std::string& categoryPath,
                              const std::vector<std::string>& fileNames);

  private:
    fileio::FileEnv& env_;
    std::string databasePath_;
    std::function<common::DateTime()> now_;
    common::DocumentRepository repository_;
};

}  // namespace floater
