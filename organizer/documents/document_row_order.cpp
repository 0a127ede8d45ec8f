#include "organizer/documents/document_row_order.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "common/ascii_case.h"
#include "common/text_decoding.h"
#include "organizer/documents/document_list.h"

namespace {

// The name as the list shows it, its letters a to z upper-cased.
std::string NameSortValue(const DocumentRow& row) {
    return common::AsciiUppered(common::Utf8FromBytes(row.name));
}

common::DateTime DateSortValue(const DocumentRow& row, int column,
                               const common::DateTimeTextFormat& shown) {
    const std::optional<common::DateTime>* value = nullptr;
    switch (column) {
        case kReminderColumn:
            value = &row.reminder;
            break;
        case kModifiedColumn:
            value = &row.modified;
            break;
        case kCreatedColumn:
            value = &row.created;
            break;
        default:
            return 0;  // the spare column is empty in every row
    }
    return *value ? shown.Shown(**value) : 0;
}

template <class T>
int Compare(const T& x, const T& y) {
    return x < y ? -1 : (y < x ? 1 : 0);
}

// Stable, so that equal values keep the rows' order; descending turns the comparison
// round rather than the result, which keeps equal rows in their order as well.
template <class T>
std::vector<std::size_t> OrderBy(const std::vector<T>& values, bool ascending) {
    std::vector<std::size_t> order(values.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return ascending ? values[a] < values[b] : values[b] < values[a];
    });
    return order;
}

}  // namespace

int CompareDocumentRows(const DocumentRow& a, const DocumentRow& b, int column,
                        const common::DateTimeTextFormat& shown) {
    if (column == kNameColumn) return Compare(NameSortValue(a), NameSortValue(b));
    return Compare(DateSortValue(a, column, shown), DateSortValue(b, column, shown));
}

std::vector<std::size_t> SortedRowOrder(const std::vector<const DocumentRow*>& rows, int column,
                                        bool ascending, const common::DateTimeTextFormat& shown) {
    if (column == kNameColumn) {
        std::vector<std::string> names;
        names.reserve(rows.size());
        for (const DocumentRow* row : rows) names.push_back(NameSortValue(*row));
        return OrderBy(names, ascending);
    }
    std::vector<common::DateTime> dates;
    dates.reserve(rows.size());
    for (const DocumentRow* row : rows) dates.push_back(DateSortValue(*row, column, shown));
    return OrderBy(dates, ascending);
}
