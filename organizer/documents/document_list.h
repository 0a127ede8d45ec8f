// The rows of the document list: one row per document, its cells the name, the reminder,
// the last change and the creation as shown texts, and an image index for its picture.
#pragma once

#include <QTreeWidget>
#include <string>
#include <vector>

inline constexpr int kNameColumn = 0;
inline constexpr int kReminderColumn = 1;
inline constexpr int kModifiedColumn = 2;
inline constexpr int kCreatedColumn = 3;
inline constexpr int kListColumns = 5;

// Cells keep the bytes they were given (a name as its key holds it) and show their text.
// The cell of a row; the empty text for a row or a column that does not exist.
std::string GetListColumn(const QTreeWidget& view, int row, int column);
// Sets one cell of a row; the other cells and the image index stay.
void SetListColumn(QTreeWidget& view, int row, int column, const std::string& text);

// Appends a row of cells (missing cells are empty) carrying an image index.
QTreeWidgetItem* AddListRow(QTreeWidget& view, const std::vector<std::string>& cells,
                            int imageIndex);
int ListRowImageIndex(const QTreeWidgetItem& row);
// A number that tells rows apart for the run: never 0, never given to two rows.
int ListRowId(const QTreeWidgetItem& row);
// The row as one text: its five cells joined by TAB.
std::string ListRowText(const QTreeWidget& view, int row);
// The index of the current row, -1 when there is none: the selected row when exactly one is
// selected, else the view's current item.
int CurrentListRow(const QTreeWidget& view);
