/*
 * Picks a missing scheme from a link's first four characters.
 */
#include "organizer/links/link_target.h"

#include <array>
#include <utility>

#include "common/ascii_case.h"

std::string LinkTarget(std::string_view link) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kSchemes{{
        {"www.", "http://"},
        {"ftp.", "ftp://"},
    }};
    // substr stops at the end, so a shorter or empty link matches neither start and returns
    // unchanged.
    const std::string lowered = common::AsciiLowered(std::string(link.substr(0, 4)));
    for (const auto& [start, scheme] : kSchemes) {
        if (lowered == start) return std::string(scheme) + std::string(link);
    }
    return std::string(link);
}
