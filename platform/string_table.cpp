/*
 * Turns numbered text lines into a map searched by number; the built-in table is read from a
 * resource on first use and shared afterwards.
 */
#include "platform/string_table.h"

#include <QFile>
#include <charconv>

#include "platform/resources_init.h"

namespace platform {

StringTable StringTable::Parse(std::string_view text) {
    StringTable table;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        std::string_view line =
            text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        pos = end == std::string_view::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        int id = 0;
        auto result = std::from_chars(line.data(), line.data() + tab, id);
        // The number must fill the whole part before the tab: "12" passes, but "12x" stops at the
        // x and the line is skipped.
        if (result.ec != std::errc() || result.ptr != line.data() + tab) continue;
        // The first text wins for a repeated number; further tabs stay in the text.
        table.strings_.emplace(id, std::string(line.substr(tab + 1)));
    }
    return table;
}

const StringTable& StringTable::Builtin() {
    static const StringTable table = [] {
        InitResources();
        QFile file(QStringLiteral(":/strings/organizer.txt"));
        // A failed open is kept too: the table then stays empty until the program ends.
        if (!file.open(QIODevice::ReadOnly)) return StringTable();
        QByteArray bytes = file.readAll();
        return Parse(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    }();
    return table;
}

std::string StringTable::Get(int id) const {
    auto it = strings_.find(id);
    return it == strings_.end() ? std::string() : it->second;
}

}  // namespace platform
