/*
 * Looks for a language's pair of Hunspell files in two passes over the folders: the exact name in
 * every folder first, then a relative of the same language. An exact match in a later folder
 * therefore beats a relative in an earlier one.
 */
#include "text_engines/dictionary_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "text_engines/spelling_error.h"

namespace text_engines {

namespace {

bool IsFile(const std::string& path) {
    // With the error code a missing or unreadable path gives false instead of an exception.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

// Overwrites `files` even when it returns false, so the value counts only after true.
bool Complete(const std::string& folder, const std::string& name, DictionaryFiles& files) {
    files = {folder + "/" + name + ".aff", folder + "/" + name + ".dic"};
    return IsFile(files.affix) && IsFile(files.words);
}

// The ".aff" names of a folder, sorted so that the choice does not depend on the folder's
// listing order.
std::vector<std::string> AffixNames(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // A folder that cannot be opened gives no names, and an error midway ends the listing with
    // those read so far.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const auto& path = it->path();
        if (path.extension() == ".aff") names.push_back(path.stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

std::vector<std::string> SystemDictionaryFolders() {
    return {"/usr/share/hunspell", "/usr/share/myspell/dicts", "/usr/share/myspell"};
}

DictionaryFiles FindDictionary(std::string_view language, const std::vector<std::string>& folders) {
    std::string name(language);
    std::replace(name.begin(), name.end(), '-', '_');
    // "en_AU" gives "en"; a name without '_' is its own prefix.
    const std::string prefix = name.substr(0, name.find('_'));
    DictionaryFiles files;
    if (!prefix.empty()) {
        for (const auto& folder : folders) {
            if (Complete(folder, name, files)) return files;
        }
        for (const auto& folder : folders) {
            for (const auto& other : AffixNames(folder)) {
                // The '_' keeps "fi" from taking "fil_PH".
                if ((other == prefix || other.starts_with(prefix + "_")) &&
                    Complete(folder, other, files)) {
                    return files;
                }
            }
        }
    }
    throw SpellingError("No dictionary for the language " + std::string(language) +
                        " is installed.");
}

}  // namespace text_engines
