// Category names as the user types or pastes them. A name becomes one field of every key of
// the category's documents and one line of the tree file, so it may carry neither path
// separator nor anything that breaks a line.
#pragma once

#include <string>
#include <string_view>

// Every "_" becomes a blank; "\" and control characters are dropped; blanks at both ends go.
std::string CleanCategoryName(std::string_view typed);
