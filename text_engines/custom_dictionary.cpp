/*
 * Keeps the word list in memory in step with its file: the file is read once on construction, and
 * each new word rewrites it whole. Errors of the file layer leave here as SpellingError with the
 * path in the text.
 */
#include "text_engines/custom_dictionary.h"

#include <algorithm>

#include "fileio/replace_file.h"
#include "text_engines/spelling_error.h"

namespace text_engines {

namespace {

// A user dictionary is a list of words; anything near this size is not one.
constexpr std::size_t kMaxCustomDictionaryBytes = 16 * 1024 * 1024;

// A last line without a line feed still counts: "a\r\n\nb" gives "a" and "b".
std::vector<std::string> SplitLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

}  // namespace

CustomDictionary::CustomDictionary(fileio::FileEnv& env, std::string path)
    : env_(env), path_(std::move(path)) {
    try {
        if (auto bytes = fileio::ReadWholeFile(env_, path_, kMaxCustomDictionaryBytes)) {
            words_ = SplitLines(*bytes);
        }
    } catch (const fileio::FileSystemError& e) {
        throw SpellingError("Cannot read the dictionary " + path_ + ": " + e.what());
    }
}

bool CustomDictionary::Contains(const std::string& word) const {
    // The comparison is exact, so "Word" and "word" are different entries.
    return std::find(words_.begin(), words_.end(), word) != words_.end();
}

void CustomDictionary::Add(const std::string& word) {
    // A line break inside a word would come back as two words on the next read, and an empty word
    // would vanish.
    if (word.empty() || word.find_first_of("\r\n \t") != std::string::npos) {
        throw SpellingError("\"" + word + "\" cannot be added to the dictionary.");
    }
    if (Contains(word)) return;
    std::string bytes;
    for (const auto& w : words_) bytes += w + "\n";
    bytes += word + "\n";
    try {
        fileio::ReplaceFile(env_, path_, bytes);
    } catch (const fileio::FileSystemError& e) {
        throw SpellingError("Cannot write the dictionary " + path_ + ": " + e.what());
    }
    // The list grows only after the write has succeeded, because ReplaceFile may throw.
    words_.push_back(word);
}

}  // namespace text_engines
