/*
 * Builds and parses the hand-over text. On the sending side a command and its parameters become
 * lines closed by a NUL; on the receiving side the bytes are cut at the NULs first, then each
 * piece is split into lines.
 */
#include "desktop/hand_over_macro.h"

namespace desktop {

QByteArray MacroText(const std::vector<std::string>& lines) {
    QByteArray text;
    for (const std::string& line : lines) {
        text.append(line.data(), static_cast<qsizetype>(line.size()));
        text.append("\r\n");
    }
    // Appended as a char, since an empty string literal would add no byte.
    text.append('\0');
    return text;
}

QByteArray ParametersMacro(TParamPassing passing, const std::vector<std::string>& parameters) {
    std::vector<std::string> lines;
    lines.reserve(parameters.size() + 1);
    lines.emplace_back(passing == TParamPassing::ppOneTurn ? kParamsCommand : kParamCommand);
    lines.insert(lines.end(), parameters.begin(), parameters.end());
    return MacroText(lines);
}

std::vector<std::string> MacroLines(const QByteArray& macro) {
    std::vector<std::string> lines;
    std::string line;
    bool open = false;  // characters seen since the last line end
    for (qsizetype i = 0; i < macro.size(); ++i) {
        char c = macro[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            open = false;
            // CR LF counts as one line end: "a", CR LF, CR LF, "b" gives "a", an empty line and
            // "b".
            if (c == '\r' && i + 1 < macro.size() && macro[i + 1] == '\n') ++i;
        } else {
            line.push_back(c);
            open = true;
        }
    }
    if (open) lines.push_back(std::move(line));
    return lines;
}

std::vector<QByteArray> SplitMacros(const QByteArray& received) {
    std::vector<QByteArray> macros;
    qsizetype start = 0;
    // With "A", NUL, "B", NUL, "C" this yields "A" and "B"; no NUL follows "C", so the search
    // ends.
    for (qsizetype end = received.indexOf('\0'); end >= 0; end = received.indexOf('\0', start)) {
        macros.push_back(received.mid(start, end - start));
        start = end + 1;
    }
    return macros;
}

}  // namespace desktop
