// Stores one document record for the end-to-end tests, as the organizer would have stored
// it: e2e_db_store DATABASE KEY REMINDER TEXT, the reminder as stored value text (or empty),
// the name the key's last field and both dates the reminder's day. A text too long for the
// command line is read from a file: e2e_db_store DATABASE KEY REMINDER --file PATH.
// e2e_db_store DATABASE --links PATH stores link records instead, as the link commands do: one
// for each line "link TAB name" of the file.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "common/date_time.h"
#include "common/document_header.h"
#include "common/document_key.h"
#include "common/document_record.h"
#include "common/link_store.h"
#include "store/qdb.h"

namespace {

void StoreLinks(const std::string& database, const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    store::TQDB db;
    db.SetFileName(database);
    for (std::string line; std::getline(in, line);) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        db.AddItem(common::EncodeLinkRecord({line.substr(tab + 1), {}}),
                   common::LinkKey(line.substr(0, tab)));
    }
    db.Close();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[2]) == "--links") {
        try {
            StoreLinks(argv[1], argv[3]);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        return 0;
    }
    const bool fromFile = argc == 6 && std::string(argv[4]) == "--file";
    if (argc != 5 && !fromFile) {
        std::fprintf(stderr, "usage: e2e_db_store DATABASE KEY REMINDER TEXT|--file PATH\n");
        return 2;
    }
    try {
        const std::string key = argv[2];
        std::string text = argv[4];
        if (fromFile) {
            std::ifstream in(argv[5], std::ios::binary);
            if (!in) throw std::runtime_error(std::string("cannot read ") + argv[5]);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        common::DocumentHeader header;
        header.name = common::DocumentNameOfKey(key);
        header.reminder = common::ValueTextToDateTime(argv[3]);
        header.modified = header.created = header.reminder.value_or(0);
        header.topLine = 0;
        store::TQDB db;
        db.SetFileName(argv[1]);
        db.AddItem(common::EncodeDocumentRecord(common::BuildHeaderText(header), text), key);
        db.Close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
