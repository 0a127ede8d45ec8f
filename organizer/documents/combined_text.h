// The text of several documents joined into one, as merging them gives it: each document
// begins on a line of its own, so a document whose text ends with a line end leaves an empty
// line after it.
#pragma once

#include <string>
#include <vector>

// The texts (paragraphs separated by CR LF) each followed by a line end, taken as lines: the
// last line end ends the last line rather than opening an empty one.
std::string CombinedText(const std::vector<std::string>& texts);
