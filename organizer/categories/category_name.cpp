#include "organizer/categories/category_name.h"

std::string CleanCategoryName(std::string_view typed) {
    std::string name;
    name.reserve(typed.size());
    for (char c : typed) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '_') {
            name += ' ';
        } else if (c != '\\' && byte >= 0x20 && byte != 0x7F) {
            name += c;
        }
    }
    const std::size_t begin = name.find_first_not_of(' ');
    if (begin == std::string::npos) return std::string();
    return name.substr(begin, name.find_last_not_of(' ') - begin + 1);
}
