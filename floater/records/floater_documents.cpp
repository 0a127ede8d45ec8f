#include "floater/records/floater_documents.h"

#include "common/document_key.h"
#include "common/imported_file.h"
#include "floater/records/floater_record.h"
#include "store/qdb.h"

namespace floater {

FloaterDocuments::FloaterDocuments(fileio::FileEnv& env, fileio::DatabaseLocks& locks,
                                   std::string databasePath, std::function<common::DateTime()> now)
    : env_(env),
      databasePath_(std::move(databasePath)),
      now_(std::move(now)),
      // No pumping of events while the file is open: a drop handled inside another would
      // wait for the lock that the first one holds.
      repository_([&env] { return std::make_unique<store::TQDB>(env); }, nullptr, locks) {
    repository_.SetFileName(databasePath_);
}

std::string FloaterDocuments::WrittenBeside() const {
    const std::string& written = repository_.LastWrittenFileName();
    return written == databasePath_ ? std::string() : written;
}

bool FloaterDocuments::RecordExists(const std::string& key) {
    return repository_.Exists(key);
}

void FloaterDocuments::Add_UpdateToDB(const std::string& categoryPath, const std::string& name,
                                      const std::string& text) {
    const common::DateTime modified = now_();
    const std::string record = FloaterRecord(name, text, modified, now_());
    repository_.Save(common::MakeDocumentKey(categoryPath, name), record);
}

std::string FloaterDocuments::AddNewDocument(const std::string& categoryPath,
                                             const std::string& name, const std::string& text) {
    // The name found free must still be free when it is written: one hold of the lock.
    return repository_.Locked([&] {
        const std::string freeName = repository_.FreeName(categoryPath, name);
        const common::DateTime modified = now_();
        repository_.Save(common::MakeDocumentKey(categoryPath, freeName),
                         FloaterRecord(freeName, text, modified, now_()));
        return freeName;
    });
}

FloaterDocuments::Imported FloaterDocuments::ImportLocalFiles(
    const std::string& categoryPath, const std::vector<std::string>& fileNames) {
    // One hold of the lock for all of them: a drop of many files waits for the other program
    // once, and does not let it in between two of them.
    return repository_.Locked([&] {
        Imported imported;
        imported.notText =
            common::ImportFiles(env_, fileNames, [&](const common::ImportedFile& file) {
                AddNewDocument(categoryPath, file.name, file.text);
                ++imported.stored;
            });
        return imported;
    });
}

}  // namespace floater
