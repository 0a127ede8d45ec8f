// The text of several documents joined into one, as merging them gives it: each document
// begins on a line of its own, so a document whose text ends with a line end leaves an empty
// line after it.
#pragma once

#include <optional>
#include <string>
#include <vector>

class DocumentListState;
namespace common {
class DocumentRepository;
}

// The texts (paragraphs separated by CR LF) each followed by a line end, taken as lines: the
// last line end ends the last line rather than opening an empty one.
std::string CombinedText(const std::vector<std::string>& texts);

// The stored texts of the list's selected rows, documents of that category, read in one
// opening of the database and joined in list order; a row whose record is gone is passed
// over. None when fewer than two rows are selected or the database holds no documents.
std::optional<std::string> CombinedSelectedTexts(common::DocumentRepository& documents,
                                                 const DocumentListState& list,
                                                 const std::string& categoryPath);
