// The rows of the document list: one row per document, holding its values (a DocumentRow)
// and a number that tells it apart; the row shows them as texts, the dates in the user's
// date-time format. Everything that reads or changes a row goes through these helpers.
#pragma once

#include <QTreeWidget>
#include <string>

#include "common/date_time_text.h"
#include "organizer/documents/document_row.h"

inline constexpr int kNameColumn = 0;
inline constexpr int kReminderColumn = 1;
inline constexpr int kModifiedColumn = 2;
inline constexpr int kCreatedColumn = 3;
inline constexpr int kListColumns = 5;

// Appends a row showing values: the name, the reminder with its time (empty for none), and
// the last change and the creation (a blank for none); the fifth column stays empty.
QTreeWidgetItem* AddListRow(QTreeWidget& view, DocumentRow values,
                            const common::DateTimeTextFormat& shown);
// The values of a row; nullptr for a row that does not exist.
const DocumentRow* ListRow(const QTreeWidget& view, int row);
// The values of an item of the list; empty values for an item made otherwise.
const DocumentRow& ListRowValues(const QTreeWidgetItem& item);
// Gives a row new values and shows them; the row keeps its number.
void SetListRow(QTreeWidget& view, int row, DocumentRow values,
                const common::DateTimeTextFormat& shown);

// The text a cell shows; the name as its stored bytes (a name as its key holds it). The
// empty text for a row or a column that does not exist.
std::string GetListColumn(const QTreeWidget& view, int row, int column);
int ListRowImageIndex(const QTreeWidgetItem& row);
// A number that tells rows apart for the run: never 0, never given to two rows.
int ListRowId(const QTreeWidgetItem& row);
// The row as one text: its five cells joined by TAB.
std::string ListRowText(const QTreeWidget& view, int row);
// The index of the current row, -1 when there is none: the selected row when exactly one is
// selected, else the view's current item.
int CurrentListRow(const QTreeWidget& view);
