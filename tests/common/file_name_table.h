// The one table of file names from outside, for the tests of both programs: each file must
// become exactly one document named by the name rule, and no other file may be read.
#pragma once

#include <string>
#include <vector>

struct FileNameCase {
    const char* what;
    std::string fileName;
    std::string documentName;
};

inline const std::vector<FileNameCase>& FileNameTable() {
    static const std::vector<FileNameCase> cases = {
        {"line feed", "evil\n.secret", "evil .secret"},
        {"carriage return", "a\rb.txt", "a b.txt"},
        {"tab", "c\td.txt", "c d.txt"},
        {"bar", "e|f.txt", "e f.txt"},
        {"backslash", "g\\h.txt", "g h.txt"},
        {"leading dash", "-rf.txt", "-rf.txt"},
        {"Windows-1252", "caf\xE9.txt", "caf\xC3\xA9.txt"},
    };
    return cases;
}

// Files a name split at its line end, or a relative entry, would lead to.
inline const std::vector<std::string>& DecoyFileNames() {
    static const std::vector<std::string> names = {"evil", ".secret"};
    return names;
}
