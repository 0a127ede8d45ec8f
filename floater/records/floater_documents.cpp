#include "floater/records/floater_documents.h"

#include "common/document_key.h"
#include "common/imported_file.h"
#include "floater/records/floater_record.h"
#include "store/qdb.h"

namespace floater {

FloaterDocuments::FloaterDocuments(fileio::FileEnv& env, std::string databasePath,
                                   std::function<common::DateTime()> now)
    : env_(env),
      databasePath_(std::move(databasePath)),
      now_(std::move(now)),
      // No pumping of events while the file is open: a drop handled inside another would
      // wait for the lock that the first one holds.
      repository_([&env] { return std::make_unique<store::TQDB>(env); }, nullptr) {
    repository_.SetFileName(databasePath_);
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
    Imported imported;
    imported.notText = common::ImportFiles(env_, fileNames, [&](const common::ImportedFile& file) {
        AddNewDocument(categoryPath, file.name, file.text);
        ++imported.stored;
    });
    return imported;
}

}  // namespace floater
