// The commands of printing, find and replace and spelling: Print, Find, Find Next, Replace and
// Spell Check, each also as the pop-up's item or the tool bar's button.
#pragma once

#include <memory>
#include <vector>

#include "organizer/commands/command_table.h"

class QPlainTextEdit;
struct EditingArea;

// Spell Check checks the text of editor.
std::vector<CommandRow> EditingCommands(const std::unique_ptr<EditingArea>& editing,
                                        QPlainTextEdit& editor);
