// Texts fetched by number from the compiled-in string table, as captions and hints are.
#pragma once

#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class StringTable {
  public:
    // Lines "number<TAB>text"; blank lines, "#" lines and malformed lines are skipped.
    static StringTable Parse(std::string_view text);
    // The programs' own table.
    static const StringTable& Builtin();

    // The empty text for a number the table does not hold.
    std::string Get(int id) const;
    std::size_t size() const { return strings_.size(); }

  private:
    std::unordered_map<int, std::string> strings_;
};

inline std::string LoadStr(int id) {
    return StringTable::Builtin().Get(id);
}
inline QString LoadQStr(int id) {
    return QString::fromStdString(LoadStr(id));
}

}  // namespace platform
