/*
 * Tests the scripted message boxes themselves: first a script that is followed exactly, then each
 * way of departing from it. The departures run inside EXPECT_NONFATAL_FAILURE, which catches the
 * failure the script reports and demands exactly one, with the given words in it.
 */
#include "scripted_messages.h"

#include <gtest/gtest-spi.h>

namespace platform {
namespace {

TEST(ScriptedMessagesTest, AnswersAnnouncedBoxesInOrder) {
    ScriptedMessages boxes;
    boxes.ExpectAsk(BoxKind::kWarning, "Delete Document \"A\"?", Answer::kYes)
        .ExpectPrompt("Site: x", std::string("My site"))
        .ExpectPrompt("", std::nullopt)
        .ExpectShow("");
    EXPECT_EQ(boxes.Ask(BoxKind::kWarning, "Delete Document \"A\"?"), Answer::kYes);
    EXPECT_EQ(boxes.Prompt("Site: x", "Site Description: ", ""), "My site");
    EXPECT_EQ(boxes.Prompt("anything", "", ""), std::nullopt);
    boxes.Show("Document already exists!");
    EXPECT_TRUE(boxes.Done());
}

TEST(ScriptedMessagesTest, UnexpectedBoxFailsTheTest) {
    // The inner check must hold, since its failure would be a second one: an unannounced question
    // is still answered, with No.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessages boxes;
            EXPECT_EQ(boxes.Ask(BoxKind::kWarning, "Really?"), Answer::kNo);
        },
        "unexpected box: Ask: Really?");
}

TEST(ScriptedMessagesTest, BoxOfAnotherTextOrKindFailsTheTest) {
    // The wrong box uses up "Disk full", so the pair with "x" matches again and adds no second
    // failure.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessages boxes;
            boxes.ExpectError("Disk full");
            boxes.Error("Something else");
            boxes.ExpectError("x");
            boxes.Error("x");
        },
        "unexpected box: Error: Something else");
    // The empty text matches "Dial?", which leaves the box kind as the only difference.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessages boxes;
            boxes.ExpectAsk(BoxKind::kWarning, "", Answer::kYes);
            boxes.Ask(BoxKind::kInformation, "Dial?");
        },
        "another kind");
}

TEST(ScriptedMessagesTest, BoxThatNeverCameFailsTheTest) {
    // The failure comes from the destructor, so the object has to die inside this block.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedMessages boxes;
            boxes.ExpectInform("Error launching floater!");
        },
        "expected box never shown: Inform: Error launching floater!");
}

}  // namespace
}  // namespace platform
