// Category names as the user types or pastes them. A name becomes one field of every key of
// the category's documents and one line of the tree file, so it may carry neither path
// separator nor anything that breaks a line.
#pragma once

#include <QString>
#include <string>
#include <string_view>

// The name rule of common/name_rule.h (every "_", "\" and control character a blank), then
// blanks at both ends go.
std::string CleanCategoryName(std::string_view typed);
QString CleanCategoryName(const QString& typed);
