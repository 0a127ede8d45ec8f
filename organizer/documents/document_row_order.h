// The order of the document list: by name, the letters a to z without regard to case; by a
// date column, the value the cell shows, a missing date counting as 0. Rows that compare equal
// keep the order they had (the key order of a listing).
#pragma once

#include <cstddef>
#include <vector>

#include "common/date_time_text.h"
#include "organizer/documents/document_row.h"

// -1, 0 or 1 as row a comes before, beside or after row b in the column, ascending.
int CompareDocumentRows(const DocumentRow& a, const DocumentRow& b, int column,
                        const common::DateTimeTextFormat& shown);

// The positions of rows in sorted order. Each row's sort value is worked out once, not at
// every comparison: sorting by a date costs about what sorting by name does.
std::vector<std::size_t> SortedRowOrder(const std::vector<const DocumentRow*>& rows, int column,
                                        bool ascending, const common::DateTimeTextFormat& shown);
