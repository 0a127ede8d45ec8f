// The main window's find and replace, printing and spelling, held together for the window.
#pragma once

#include <memory>

#include "organizer/editing/find_replace_controller.h"
#include "organizer/editing/print_controller.h"
#include "organizer/editing/spelling_controller.h"

struct EditingArea {
    std::unique_ptr<FindReplaceController> findReplace;
    std::unique_ptr<PrintController> print;
    std::unique_ptr<SpellingController> spelling;
};
