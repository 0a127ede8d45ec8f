/*
 * Builds the table rows that tie menu items, pop-up items and tool bar buttons to the find, print
 * and spelling controllers. Entries for the same action share one lambda, so they cannot drift
 * apart.
 */
#include "organizer/text_commands/editing_commands.h"

#include "organizer/text_commands/editing_area.h"

std::vector<CommandRow> EditingCommands(const std::unique_ptr<EditingArea>& editing,
                                        QPlainTextEdit& editor) {
    using R = EnableRule;
    // The lambdas refer to the caller's unique_ptr itself, not to what it holds now. The rows may
    // be built before it is filled, but it must stay in place and be filled before a command runs.
    const auto& e = editing;
    auto print = [&e] { e->print->PrintBtnClick(); };
    auto find = [&e] { e->findReplace->FindClick(); };
    auto spell = [&e, &editor] { e->spelling->Check(editor); };
    return {
        {"Print1", "PrintBtnClick", "&Print", "", R::kOneRow, print},
        {"PrintBtn", "PrintBtnClick", "Print", "", R::kOwn, print},
        {"Find1", "FindClick", "&Find...", "Ctrl+F", R::kEditor, find},
        {"FindPop", "FindClick", "Find...", "", R::kAlways, find},
        {"SearchBtn", "FindClick", "Search", "", R::kOwn, find},
        {"FindNext1", "FindNextClick", "Find &Next...", "F3", R::kEditor,
         [&e] { e->findReplace->FindNextClick(); }},
        {"Replace1", "Replace1Click", "&Replace...", "Ctrl+R", R::kAlways,
         [&e] { e->findReplace->Replace1Click(); }},
        {"SpellCheck1", "SpellCheckClick", "&Spell Check...", "F7", R::kEditor, spell},
        {"SpellCheckBtn", "SpellCheckClick", "Spell", "", R::kOwn, spell},
    };
}
