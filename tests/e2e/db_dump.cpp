// Prints the records of a document database for the end-to-end tests: one line per record,
// its key, then its header lines, then the length of its text, all separated by TABs. With
// the option --text the last field is the text itself, with backslash, TAB, CR and LF
// written as \\, \t, \r and \n. With --links the database is a link database: its key
// and the four lines of its record.
// Reads a copy, since closing a database rewrites its file.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/document_header.h"
#include "common/document_record.h"
#include "common/link_store.h"
#include "store/qdb.h"

int main(int argc, char** argv) {
    const bool withText = argc == 4 && std::string(argv[3]) == "--text";
    const bool links = argc == 4 && std::string(argv[3]) == "--links";
    if (argc != 3 && !withText && !links) {
        std::fprintf(stderr, "usage: e2e_db_dump DATABASE SCRATCH_FOLDER [--text|--links]\n");
        return 2;
    }
    const std::filesystem::path copy = std::filesystem::path(argv[2]) / "dump-copy.db";
    std::filesystem::copy_file(argv[1], copy, std::filesystem::copy_options::overwrite_existing);
    try {
        store::TQDB db;
        db.SetFileName(copy.string());
        std::vector<std::string> keys;
        db.ListKeys(keys);
        for (const std::string& key : keys) {
            std::string value;
            db.LocateKey(key);
            db.ReadItem(value);
            if (links) {
                const common::LinkRecord link = common::DecodeLinkRecord(value);
                std::string line = key + "\t" + link.name;
                for (const std::string& more : link.more) line += "\t" + more;
                std::printf("%s\n", line.c_str());
                continue;
            }
            common::DocumentRecord record = common::DecodeDocumentRecord(value);
            std::string line = key;
            for (const std::string& h : common::SplitHeaderLines(record.header)) line += "\t" + h;
            if (withText) {
                line += '\t';
                for (char c : record.text) {
                    switch (c) {
                        case '\\':
                            line += "\\\\";
                            break;
                        case '\t':
                            line += "\\t";
                            break;
                        case '\r':
                            line += "\\r";
                            break;
                        case '\n':
                            line += "\\n";
                            break;
                        default:
                            line += c;
                    }
                }
            } else {
                line += "\t" + std::to_string(record.text.size());
            }
            std::printf("%s\n", line.c_str());
        }
        db.Close();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::filesystem::remove(copy);
    return 0;
}
