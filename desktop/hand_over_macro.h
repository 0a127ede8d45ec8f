// The text a later start of a program sends to the running instance: a macro of lines, each
// ended by CR LF, closed by a NUL. "PARAMS" or "PARAM" followed by the parameters hands them
// over; "RESTORE" asks the running instance to come to the front.
#pragma once

#include <QByteArray>
#include <string>
#include <vector>

#include "desktop/applicata_types.h"

namespace desktop {

inline constexpr char kParamsCommand[] = "PARAMS";
inline constexpr char kParamCommand[] = "PARAM";
inline constexpr char kRestoreCommand[] = "RESTORE";

// The lines joined into one macro text (UTF-8), terminating NUL included.
QByteArray MacroText(const std::vector<std::string>& lines);
// "PARAMS" (ppOneTurn) or "PARAM" (ppSeparate), then each parameter, as macro text.
QByteArray ParametersMacro(TParamPassing passing, const std::vector<std::string>& parameters);
// The lines of one macro (without its NUL). CR LF, a lone CR or a lone LF end a line; a line
// end at the very end makes no empty line.
std::vector<std::string> MacroLines(const QByteArray& macro);
// Every NUL-terminated macro in what one connection carried, in order; an unterminated rest
// is dropped, since the sender did not finish it.
std::vector<QByteArray> SplitMacros(const QByteArray& received);

}  // namespace desktop
