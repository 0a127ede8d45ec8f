// The order of the document list's rows by each column, over rows with equal dates, dates
// that differ only below what the list shows, missing dates (also those a record held as no
// number) and a date before the day count's start.
#include "organizer/documents/document_row_order.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <string>
#include <vector>

#include "organizer/documents/document_list.h"

namespace {

using common::EncodeDateTime;

std::vector<DocumentRow> Rows() {
    const common::DateTime d0 = EncodeDateTime({2023, 12, 31, 8, 0, 0, 0});
    const common::DateTime d1 = EncodeDateTime({2024, 1, 2, 10, 0, 0, 0});
    const common::DateTime d1Later = EncodeDateTime({2024, 1, 2, 10, 0, 0, 400});  // shown as d1
    const common::DateTime c1 = EncodeDateTime({2020, 5, 1, 0, 0, 0, 0});
    const common::DateTime c2 = EncodeDateTime({2021, 5, 1, 9, 30, 0, 0});
    const common::DateTime c2Later = EncodeDateTime({2021, 5, 1, 9, 30, 0, 500});
    const common::DateTime r0 = EncodeDateTime({2025, 1, 1, 0, 0, 0, 0});
    const common::DateTime r1 = EncodeDateTime({2025, 2, 1, 12, 0, 0, 0});
    const std::nullopt_t none = std::nullopt;
    // In key order, as a listing gives them.
    return {
        {"W_a", "a", none, d1, c2, 0},      {"W_B", "B", r1, d1Later, c1, 0},
        {"W_c", "c", none, none, none, 0},  {"W_D", "D", r1, d0, c1, 0},
        {"W_e", "e", r0, none, c2Later, 0}, {"W_F", "F", none, d1, none, 0},
        {"W_g", "g", none, -1.25, c1, 0},
    };
}

struct OrderCase {
    const char* name;
    int column;
    bool ascending;
    std::string order;  // the names in sorted order
};

class RowOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(RowOrderTest, RowsSortByWhatTheColumnShowsAndEqualOnesKeepTheirOrder) {
    const common::DateTimeTextFormat shown(QLocale(QLocale::English, QLocale::UnitedStates));
    const std::vector<DocumentRow> rows = Rows();
    std::vector<const DocumentRow*> pointers;
    for (const DocumentRow& row : rows) pointers.push_back(&row);

    const std::vector<std::size_t> order =
        SortedRowOrder(pointers, GetParam().column, GetParam().ascending, shown);
    std::string names;
    for (std::size_t i : order) names += rows[i].name;
    EXPECT_EQ(names, GetParam().order);

    // The single comparison agrees with the order, in both directions.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        const int result =
            CompareDocumentRows(rows[order[i]], rows[order[i + 1]], GetParam().column, shown);
        EXPECT_TRUE(GetParam().ascending ? result <= 0 : result >= 0) << i;
        if (result == 0) {
            EXPECT_LT(order[i], order[i + 1]) << "equal rows keep their order";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Columns, RowOrderTest,
    ::testing::Values(
        OrderCase{"NameUp", kNameColumn, true, "aBcDeFg"},
        OrderCase{"NameDown", kNameColumn, false, "gFeDcBa"},
        // No reminder counts as 0: first going up, last going down, in key order either way.
        OrderCase{"ReminderUp", kReminderColumn, true, "acFgeBD"},
        OrderCase{"ReminderDown", kReminderColumn, false, "BDeacFg"},
        // a, B and F show the same time; c and e have none; g lies before the day count's 0.
        OrderCase{"ModifiedUp", kModifiedColumn, true, "gceDaBF"},
        OrderCase{"ModifiedDown", kModifiedColumn, false, "aBFDceg"},
        OrderCase{"CreatedUp", kCreatedColumn, true, "cFBDgae"},
        OrderCase{"CreatedDown", kCreatedColumn, false, "aeBDgcF"},
        // The spare column is empty in every row: the order stays.
        OrderCase{"SpareDown", 4, false, "aBcDeFg"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
