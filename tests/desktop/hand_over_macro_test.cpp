/*
 * Checks the text in which one start's parameters travel to another: ParametersMacro builds it,
 * SplitMacros cuts received bytes into macros and MacroLines breaks one macro into its lines. The
 * macros built here end each line in CR LF and the whole in a NUL, so expected bytes go through
 * Bytes, which keeps the NULs that a conversion from a plain C string would stop at.
 */
#include "desktop/hand_over_macro.h"

#include <gtest/gtest.h>

#include "bytes_literal.h"

namespace desktop {
namespace {

TEST(HandOverMacro, ParametersBecomeLinesAfterTheCommand) {
    struct Case {
        TParamPassing passing;
        std::vector<std::string> parameters;
        QByteArray expected;
    };
    const Case cases[] = {
        {TParamPassing::ppOneTurn, {"a", "b"}, Bytes("PARAMS\r\na\r\nb\r\n\0")},
        {TParamPassing::ppSeparate, {"a", "b"}, Bytes("PARAM\r\na\r\nb\r\n\0")},
        {TParamPassing::ppOneTurn,
         {"with blank", "ümlaut"},
         Bytes("PARAMS\r\nwith blank\r\n\xC3\xBCmlaut\r\n\0")},
        {TParamPassing::ppSeparate, {""}, Bytes("PARAM\r\n\r\n\0")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParametersMacro(c.passing, c.parameters), c.expected) << c.expected.toStdString();
    }
}

TEST(HandOverMacro, LinesAreSplitAtEveryKindOfLineEnd) {
    struct Case {
        QByteArray macro;
        std::vector<std::string> lines;
    };
    // Line ends close a line and open none: empty text gives no lines, a lone CR LF gives one
    // empty line.
    const Case cases[] = {
        {"PARAMS\r\na\r\nb\r\n", {"PARAMS", "a", "b"}},
        {"PARAM\na\rb", {"PARAM", "a", "b"}},
        {"PARAM\r\n\r\nx\r\n", {"PARAM", "", "x"}},
        {"", {}},
        {"\r\n", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(MacroLines(c.macro), c.lines) << c.macro.toStdString();
}

TEST(HandOverMacro, OnlyTerminatedMacrosCount) {
    // "PARA" has no NUL after it and is left out.
    std::vector<QByteArray> macros = SplitMacros(Bytes("PARAMS\r\na\r\n\0RESTORE\r\n\0PARA"));
    ASSERT_EQ(macros.size(), 2u);
    EXPECT_EQ(macros[0], "PARAMS\r\na\r\n");
    EXPECT_EQ(macros[1], "RESTORE\r\n");
    EXPECT_TRUE(SplitMacros("PARAMS\r\na\r\n").empty());
}

}  // namespace
}  // namespace desktop
