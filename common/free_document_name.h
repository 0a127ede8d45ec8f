// The free name for a document that the system creates in a category: the name itself, else
// the name followed by a blank and 1, 2, ... until no document of the category has that key.
// Names are shortened so that the key, with its number, stays within the key length; a
// number cut off the key would name the same document again and the search would not end.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace common {

// The category path leaves no room in a key for a document name.
class EDocumentNameNoRoom : public std::runtime_error {
  public:
    EDocumentNameNoRoom();
};

// taken(key) tells whether a document exists under a key (compared as keys are).
std::string FreeDocumentName(std::string_view categoryPath, std::string_view name,
                             const std::function<bool(const std::string& key)>& taken);

}  // namespace common
