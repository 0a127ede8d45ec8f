#include "organizer/importer/combined_text.h"

std::string CombinedText(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) joined += text + "\r\n";
    if (!joined.empty()) joined.resize(joined.size() - 2);
    return joined;
}
