// Where the system keeps the Hunspell dictionary of a language.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace text_engines {

struct DictionaryFiles {
    std::string affix;  // the ".aff" file
    std::string words;  // the ".dic" file
};

// The folders the system's Hunspell dictionaries are installed in.
std::vector<std::string> SystemDictionaryFolders();

// The dictionary for `language` ("en_US"; "en" or "en-US" are read the same way): first the
// exact name, then any dictionary of the same language ("en_GB" for "en_AU"), the folders in
// the order given. Throws SpellingError when there is none.
DictionaryFiles FindDictionary(std::string_view language, const std::vector<std::string>& folders);

}  // namespace text_engines
