// What the areas of the main window share about the document list: its rows (the model),
// the one selection over them, the category it lists and the document open in the editor.
// Areas read these and follow their changes by the signals here, rather than reaching into
// the list's widget.
#pragma once

#include <QItemSelectionModel>
#include <QObject>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "organizer/documents/document_list_model.h"

class OpenDocument;

class DocumentListState : public QObject {
    Q_OBJECT

  public:
    DocumentListState(DocumentListModel& model, OpenDocument& open, QObject* parent = nullptr);

    DocumentListModel& Model() { return model_; }
    const DocumentListModel& Model() const { return model_; }
    // The one selection of the list: the view shows it, the areas read and set it.
    QItemSelectionModel& Selection() { return selection_; }
    const QItemSelectionModel& Selection() const { return selection_; }
    OpenDocument& Open() { return open_; }
    const OpenDocument& Open() const { return open_; }

    // The index of the current row, -1 when there is none: the selected row when exactly one
    // is selected, else the selection's current row.
    int CurrentRow() const;
    // The values of the current row; nullptr when there is none.
    const DocumentRow* CurrentValues() const;
    // The current row's name as its key holds it; empty when there is no current row.
    std::string CurrentName() const;
    int SelectedCount() const;
    // The selected rows, in list order.
    std::vector<int> SelectedRows() const;
    // The names of the selected rows, in list order.
    std::vector<std::string> SelectedNames() const;
    // Makes the row the current one and the only one selected; none for a row that does not
    // exist.
    void SelectOnly(int row);
    // Selects or deselects one row; the others keep theirs.
    void SetSelected(int row, bool selected);

    // The path of the category the list shows; none before the first listing.
    const std::optional<std::string>& ListedCategory() const { return listedCategory_; }
    void SetListedCategory(std::optional<std::string> path);

    // The window is shown and neither closing nor closed: the list's and the tree's reactions
    // to the user run only then. The window says so.
    bool WindowRunning() const { return windowRunning_; }
    void SetWindowRunning(bool running) { windowRunning_ = running; }

    // Files were dropped on the list (their absolute paths).
    void DropFiles(const std::vector<std::string>& fileNames);
    // The user drags the selected rows out of the list.
    void DragRows();

  signals:
    void selectionChanged();
    void listedCategoryChanged();
    void filesDropped(const std::vector<std::string>& fileNames);
    void rowsDragged();

  private:
    DocumentListModel& model_;
    OpenDocument& open_;
    QItemSelectionModel selection_;
    std::optional<std::string> listedCategory_;
    bool windowRunning_ = false;
};
