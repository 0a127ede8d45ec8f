// A loaded Winsock library and the registry of the libraries that can be loaded by name.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace netcomp {

// One loaded library: its functions by name. Each is held as a std::function of the
// function's own signature, so a caller asking for the wrong signature finds nothing.
class WinsockLibrary {
  public:
    virtual ~WinsockLibrary() = default;

    // The named function, or nullptr when the library has none by that name.
    const std::any* Find(const std::string& name) const {
        const auto found = functions_.find(name);
        return found == functions_.end() ? nullptr : &found->second;
    }

  protected:
    template <class Signature>
    void Export(const std::string& name, std::function<Signature> function) {
        functions_[name] = std::move(function);
    }

  private:
    std::map<std::string, std::any> functions_;
};

// The libraries that can be loaded, by file name (compared without letter case, as library
// names are). The program registers the built-in providers once at start.
class WinsockRegistry {
  public:
    using Factory = std::function<std::unique_ptr<WinsockLibrary>()>;

    void Register(const std::string& libraryName, Factory factory);
    // A new instance of the named library, or nullptr when none is registered.
    std::unique_ptr<WinsockLibrary> Load(const std::string& libraryName) const;

  private:
    std::map<std::string, Factory> factories_;  // keyed by the lower-case name
};

}  // namespace netcomp
