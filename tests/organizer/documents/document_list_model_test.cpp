// The document list's model: the cells it shows for a row's values, its rows as they are
// added, changed and taken out, and its sorting, which the selection and the current row
// follow. The order itself (ties, dates as shown, missing dates) is that of
// document_row_order_test; here it is checked that the model applies it.
#include "organizer/documents/document_list_model.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QSignalSpy>
#include <algorithm>
#include <string>
#include <vector>

#include "organizer/documents/document_list_state.h"
#include "organizer/documents/open_document.h"

namespace {

using common::EncodeDateTime;

class DocumentListModelTest : public ::testing::Test {
  protected:
    // The names of the rows in list order.
    std::string Names() const {
        std::string names;
        for (int row = 0; row < model_.rowCount(); ++row) names += model_.Row(row)->name;
        return names;
    }
    QString Shown(int row, int column) const {
        return model_.data(model_.index(row, column)).toString();
    }

    const common::DateTimeTextFormat shown_{QLocale(QLocale::English, QLocale::UnitedStates)};
    DocumentListModel model_{shown_};
    OpenDocument open_;
    DocumentListState state_{model_, open_};
};

TEST_F(DocumentListModelTest, CellsShowTheValuesInTheUsersFormatWhenAsked) {
    const common::DateTime noon = EncodeDateTime({2024, 1, 2, 12, 0, 0, 0});
    const common::DateTime midnight = EncodeDateTime({2024, 1, 3, 0, 0, 0, 0});
    model_.AddRow({"Work_Caf\xE9", "Caf\xE9", midnight, noon, std::nullopt, 2});
    ASSERT_EQ(model_.rowCount(), 1);
    EXPECT_EQ(model_.columnCount(), kListColumns);
    // The name as its key holds it, shown by the text rule; the reminder with its time, the
    // dates without a midnight time, a missing date as a blank, the spare column empty.
    EXPECT_EQ(model_.Cell(0, kNameColumn), "Caf\xE9");
    EXPECT_EQ(Shown(0, kNameColumn), QStringLiteral("Caf\u00E9"));
    EXPECT_EQ(Shown(0, kReminderColumn), "1/3/2024 12:00:00 AM");
    EXPECT_EQ(Shown(0, kModifiedColumn), "1/2/2024 12:00:00 PM");
    EXPECT_EQ(Shown(0, kCreatedColumn), " ");
    EXPECT_EQ(Shown(0, 4), "");
    EXPECT_FALSE(model_.data(model_.index(0, 0), Qt::DecorationRole).isValid());
    EXPECT_EQ(model_.Row(0)->imageIndex, 2);
    // Rows are selected and dragged, never edited in place.
    const Qt::ItemFlags flags = model_.flags(model_.index(0, 0));
    EXPECT_TRUE(flags & Qt::ItemIsSelectable);
    EXPECT_TRUE(flags & Qt::ItemIsDragEnabled);
    EXPECT_FALSE(flags & Qt::ItemIsEditable);
    // The captions, which the window may set anew.
    EXPECT_EQ(model_.headerData(0, Qt::Horizontal).toString(), "Document Name");
    EXPECT_EQ(model_.headerData(4, Qt::Horizontal).toString(), " ");
    EXPECT_TRUE(model_.setHeaderData(1, Qt::Horizontal, "Erinnerung"));
    EXPECT_EQ(model_.headerData(1, Qt::Horizontal).toString(), "Erinnerung");
}

TEST_F(DocumentListModelTest, RowsKeepTheirNumberAndAListingIsOneInsertion) {
    QSignalSpy inserted(&model_, &QAbstractItemModel::rowsInserted);
    std::vector<DocumentRow> rows;
    for (char name : std::string("abcde")) rows.push_back({"W_", std::string(1, name)});
    model_.AddRows(rows);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(Names(), "abcde");
    std::vector<int> ids;
    for (int row = 0; row < 5; ++row) ids.push_back(model_.RowId(row));
    for (int row = 0; row < 5; ++row) {
        EXPECT_NE(ids[row], 0);
        EXPECT_EQ(model_.RowOfId(ids[row]), row);
    }
    EXPECT_EQ(model_.RowId(5), 0);
    EXPECT_EQ(model_.RowOfId(0), -1);

    // Taken out in any order, rows that do not exist passed over; the others keep their
    // numbers, and a number is never given again.
    model_.RemoveRows({3, 1, 9, -1, 4});
    EXPECT_EQ(Names(), "ac");
    EXPECT_EQ(model_.RowOfId(ids[2]), 1);
    EXPECT_EQ(model_.RowOfId(ids[1]), -1);
    const int added = model_.AddRow({"W_f", "f"});
    for (int id : ids) EXPECT_NE(model_.RowId(added), id);

    QSignalSpy changed(&model_, &QAbstractItemModel::dataChanged);
    DocumentRow renamed = *model_.Row(0);
    renamed.name = "z";
    model_.SetRow(0, renamed);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Shown(0, kNameColumn), "z");
    EXPECT_EQ(model_.RowId(0), ids[0]);
    model_.SetRow(7, renamed);  // no such row: nothing changes
    EXPECT_EQ(changed.count(), 1);

    model_.Clear();
    EXPECT_EQ(model_.rowCount(), 0);
    EXPECT_EQ(model_.Row(0), nullptr);
    EXPECT_EQ(model_.Cell(0, 0), "");
}

// Sorting orders the rows by the column's values as the list compares them, equal ones in
// the order they had; the selection and the current row go with their rows.
TEST_F(DocumentListModelTest, SortingMovesTheSelectionAndTheCurrentRowAlong) {
    const common::DateTime d1 = EncodeDateTime({2024, 1, 2, 10, 0, 0, 0});
    const common::DateTime d1Later = EncodeDateTime({2024, 1, 2, 10, 0, 0, 400});  // shown as d1
    const common::DateTime d0 = EncodeDateTime({2023, 12, 31, 8, 0, 0, 0});
    const common::DateTime r = EncodeDateTime({2025, 2, 1, 12, 0, 0, 0});
    model_.AddRows({{"W_a", "a", std::nullopt, d1, d0, 0},
                    {"W_B", "B", r, d1Later, d0, 0},
                    {"W_c", "c", std::nullopt, std::nullopt, d1, 0},
                    {"W_D", "D", r, d0, d1, 0}});
    const int idOfC = model_.RowId(2);
    state_.SelectOnly(2);         // c
    state_.SetSelected(3, true);  // and D; c stays the current row
    ASSERT_EQ(state_.SelectedCount(), 2);

    struct Step {
        int column;
        bool ascending;
        const char* names;
    };
    const Step steps[] = {
        {kNameColumn, false, "DcBa"},
        // B and a show the same time: they keep the order they had, either way.
        {kModifiedColumn, true, "cDBa"},
        {kModifiedColumn, false, "BaDc"},
        // No reminder counts as 0.
        {kReminderColumn, true, "acBD"},
        {kNameColumn, true, "aBcD"},
    };
    for (const Step& step : steps) {
        model_.Sort(step.column, step.ascending);
        EXPECT_EQ(Names(), step.names) << step.column << step.ascending;
        std::vector<std::string> selected = state_.SelectedNames();
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, (std::vector<std::string>{"D", "c"})) << step.names;
        EXPECT_EQ(state_.Selection().currentIndex().row(), model_.RowOfId(idOfC));
        EXPECT_EQ(model_.Row(state_.Selection().currentIndex().row())->name, "c");
    }
}

// The current row: the one selected row; with several (or none) selected, the selection's
// current row.
TEST_F(DocumentListModelTest, TheCurrentRowIsTheOneSelectedElseTheSelectionsCurrent) {
    model_.AddRows({{"W_a", "a"}, {"W_b", "b"}, {"W_c", "c"}});
    EXPECT_EQ(state_.CurrentRow(), -1);
    EXPECT_EQ(state_.CurrentValues(), nullptr);
    EXPECT_EQ(state_.CurrentName(), "");
    state_.SelectOnly(0);
    state_.SetSelected(2, true);
    EXPECT_EQ(state_.CurrentRow(), 0);
    EXPECT_EQ(state_.SelectedRows(), (std::vector<int>{0, 2}));
    // A Ctrl+click that deselects the current row leaves the other one as the current.
    state_.SetSelected(0, false);
    EXPECT_EQ(state_.CurrentRow(), 2);
    EXPECT_EQ(state_.CurrentName(), "c");
    state_.Selection().clearSelection();
    EXPECT_EQ(state_.SelectedCount(), 0);
    EXPECT_EQ(state_.CurrentRow(), 0);
    state_.SelectOnly(7);  // no such row: nothing changes
    EXPECT_EQ(state_.SelectedCount(), 0);
}

TEST_F(DocumentListModelTest, TheListedCategoryIsToldWhenItChanges) {
    QSignalSpy changed(&state_, &DocumentListState::listedCategoryChanged);
    EXPECT_FALSE(state_.ListedCategory());
    state_.SetListedCategory("Work");
    state_.SetListedCategory("Work");
    EXPECT_EQ(changed.count(), 1);
    state_.SetListedCategory(std::nullopt);
    EXPECT_EQ(changed.count(), 2);
}

}  // namespace
