/*
 * Keeps library factories under lower-case names, so registering and loading agree however the
 * caller spells the name.
 */
#include <algorithm>
#include <cctype>

#include "netcomp/winsock_library.h"

namespace netcomp {
namespace {

std::string Lower(std::string text) {
    // The unsigned char parameter matters: std::tolower is undefined for a negative char other
    // than EOF.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

void WinsockRegistry::Register(const std::string& libraryName, Factory factory) {
    // Registering a name again replaces its factory; instances handed out earlier stay as they
    // are.
    factories_[Lower(libraryName)] = std::move(factory);
}

std::unique_ptr<WinsockLibrary> WinsockRegistry::Load(const std::string& libraryName) const {
    const auto found = factories_.find(Lower(libraryName));
    if (found == factories_.end()) return nullptr;
    return found->second();
}

}  // namespace netcomp
