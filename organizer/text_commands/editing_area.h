// The main window's find and replace, printing and spelling, held together for the window.
#pragma once

#include <memory>

#include "organizer/text_commands/find_replace_controller.h"
#include "organizer/text_commands/print_controller.h"
#include "organizer/text_commands/spelling_controller.h"

struct EditingArea {
    std::unique_ptr<FindReplaceController> findReplace;
    std::unique_ptr<PrintController> print;
    std::unique_ptr<SpellingController> spelling;
};
