// The user's own dictionary CUSTOM.DIC in the data folder: one word a line, UTF-8. Words the
// user adds during a spelling check are written to it at once.
#pragma once

#include <string>
#include <vector>

#include "fileio/file_env.h"

namespace text_engines {

inline constexpr const char* kCustomDictionaryName = "CUSTOM.DIC";

class CustomDictionary {
  public:
    // Reads the file when it exists (lines ending in LF or CR LF, blank lines left out).
    // Throws SpellingError when it cannot be read.
    CustomDictionary(fileio::FileEnv& env, std::string path);

    const std::vector<std::string>& Words() const { return words_; }
    bool Contains(const std::string& word) const;

    // Adds a word and rewrites the file; a word already there is not added twice. A word that
    // is empty or holds a line break or blank is refused with SpellingError, as is a failed
    // write, which leaves the file and the list as they were.
    void Add(const std::string& word);

  private:
    fileio::FileEnv& env_;
    std::string path_;
    std::vector<std::string> words_;
};

}  // namespace text_engines
