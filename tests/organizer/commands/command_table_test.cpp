// The command table: every row names items the window has, a misspelt name is caught before
// anything is wired, and a command of an area still to come is shown but never enabled.
#include "organizer/commands/command_table.h"

#include <gmock/gmock.h>

#include <QAction>
#include <QToolButton>

#include "../organizer_fixture.h"

namespace organizer_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CommandTableTest : public OrganizerTest {};

TEST_F(CommandTableTest, EveryRowOfTheMainWindowResolves) {
    MakeForm();
    const CommandTable table(CommandTable::MainWindowRows());
    EXPECT_THAT(table.Unresolved(*form_), IsEmpty());
}

TEST_F(CommandTableTest, AMisspeltRowFailsBeforeAnythingIsWired) {
    MakeForm();
    std::vector<CommandRow> rows = CommandTable::MainWindowRows();
    rows.push_back({{"NewDocumnet1", "SaveBtn"}, &TForm1::NewDocumentClick});
    const CommandTable table(rows);
    EXPECT_THAT(table.Unresolved(*form_), ElementsAre("NewDocumnet1"));
    EXPECT_THROW(table.Connect(*form_), std::logic_error);
}

TEST_F(CommandTableTest, CommandsNotBuiltYetAreShownButStayDisabled) {
    StoreRecords({{"Work_Alpha", Record("Alpha", "text")}});
    Start();
    CommandState everything;
    everything.category = true;
    everything.rows = 1;
    everything.editorEnabled = everything.textSelected = everything.editorActive = true;
    everything.clipboardText = everything.mail = true;
    CommandTable table(CommandTable::MainWindowRows());
    table.Apply(*form_, everything);
    for (const CommandRow& row : CommandTable::MainWindowRows()) {
        for (const char* name : row.items) {
            bool enabled = false;
            if (auto* action = form_->findChild<QAction*>(name)) {
                enabled = action->isEnabled();
                EXPECT_TRUE(action->isVisible()) << name;
            } else if (auto* button = form_->findChild<QToolButton*>(name)) {
                enabled = button->isEnabled();
            }
            if (!row.built) {
                EXPECT_FALSE(enabled) << name;
            } else if (row.rule != EnableRule::kOwn && CommandTable::Allows(row.rule, everything)) {
                // (A rule for several rows cannot hold together with those for one row.)
                EXPECT_TRUE(enabled) << name;
            }
        }
    }
}

}  // namespace
}  // namespace organizer_testing
