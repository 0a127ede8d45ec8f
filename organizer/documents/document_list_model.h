// The document list as a table model: one row per listed document, holding its values (a
// DocumentRow) and a number that tells it apart. A cell's text is made when it is shown, the
// dates in the user's date-time format; sorting orders the values, not the texts. Every part
// of the window that reads or changes rows goes through this model.
#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <string>
#include <vector>

#include "common/date_time_text.h"
#include "organizer/documents/document_list.h"
#include "organizer/documents/document_row.h"

class DocumentListModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit DocumentListModel(const common::DateTimeTextFormat& shown, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The values of a row; nullptr for a row that does not exist.
    const DocumentRow* Row(int row) const;
    // A number that tells rows apart: never 0, never given to two rows of this list; 0 for a
    // row that does not exist.
    int RowId(int row) const;
    // The row of that number; -1 when the list holds none.
    int RowOfId(int id) const;

    // Appends a row showing values, and gives its index.
    int AddRow(DocumentRow values);
    // Appends rows in their order, as one insertion.
    void AddRows(std::vector<DocumentRow> values);
    // Gives a row new values and shows them; the row keeps its number.
    void SetRow(int row, DocumentRow values);
    // Takes the rows out (indexes in any order; those that do not exist are passed over).
    void RemoveRows(std::vector<int> rows);
    void Clear();

    // The text a cell shows; the name as its stored bytes (a name as its key holds it). The
    // empty text for a row or a column that does not exist.
    std::string Cell(int row, int column) const;
    // The row as one text: its five cells joined by TAB.
    std::string RowText(int row) const;

    // Puts the rows in the order of the column's values (see document_row_order.h); the
    // views' current row and selection go with their rows.
    void Sort(int column, bool ascending);

  private:
    struct Entry {
        DocumentRow values;
        int id = 0;
    };

    QString CellText(const DocumentRow& values, int column) const;

    const common::DateTimeTextFormat& shown_;
    std::vector<Entry> rows_;
    std::array<QString, kListColumns> captions_;
    int lastId_ = 0;
};

// The text of a cell of the list (the model's Cell), for the places that read one cell.
std::string GetListColumn(const DocumentListModel& list, int row, int column);
