// Saves every document of a database over and over, each round with new texts, and writes
// "closing <round>" before each close and "saved <round>" after it: the process that the crash
// test kills at random moments. Arguments: the database file and the first round.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "store/qdb.h"
#include "tests/store/save_probe_documents.h"

namespace {

bool Say(const char* what, int round) {
    const std::string line = std::string(what) + " " + std::to_string(round) + "\n";
    return ::write(STDOUT_FILENO, line.data(), line.size()) == static_cast<ssize_t>(line.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string path = argv[1];
    for (int round = std::atoi(argv[2]);; ++round) {
        store::TQDB db;
        db.SetFileName(path);
        for (int i = 0; i < store::testing::kProbeDocuments; ++i) {
            const std::string text = store::testing::ProbeText(i, round);
            if (db.LocateKey(store::testing::ProbeKey(i))) {
                db.ChangeItem(text);
            } else {
                db.AddItem(text, store::testing::ProbeKey(i));
            }
        }
        if (!Say("closing", round)) return 1;
        db.Close();
        if (!Say("saved", round)) return 1;
    }
}
