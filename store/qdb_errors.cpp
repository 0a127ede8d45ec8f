/*
 * Fills message texts by plain substitution, so percent signs in arguments stay literal.
 */
#include "store/qdb_errors.h"

namespace store {

std::string FormatMessage(const std::string& pattern, const std::string& arg) {
    const auto pos = pattern.find("%s");
    // Without a placeholder the argument is dropped.
    if (pos == std::string::npos) return pattern;
    std::string out = pattern;
    out.replace(pos, 2, arg);
    return out;
}

}  // namespace store
