// Document commands of the main window: new, rename and delete, the keys of the document
// list, Save Document As, and opening the document that the list's selection leads to.
#include <QFileDialog>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTimer>

#include "common/document_key.h"
#include "common/first_error.h"
#include "desktop/ktop.h"
#include "fileio/replace_file.h"
#include "organizer/documents/doc_name_form.h"
#include "organizer/documents/document_list.h"
#include "organizer/documents/save_as_name.h"
#include "organizer/main_form.h"
#include "platform/application.h"
#include "platform/string_table.h"
#include "ui_main_form.h"

namespace {

platform::Messages& Boxes() {
    return platform::Application::Instance()->messages();
}

// Hands the list's key presses to the window before the list sees them.
class ListKeyFilter : public QObject {
  public:
    ListKeyFilter(QObject* parent, std::function<bool(int key)> handler)
        : QObject(parent), handler_(std::move(handler)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
                handler_(key->key())) {
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<bool(int key)> handler_;
};

// Selects row alone again without a sync of its own: it is the row the editor already shows.
void SelectOnly(QTreeWidget& list, QTreeWidgetItem* row) {
    if (row == nullptr) return;
    const QSignalBlocker blocker(&list);
    list.setCurrentItem(row, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list.viewport()->update();
}

}  // namespace

void TForm1::ConnectDocumentList() {
    QTreeWidget& list = *ui->PZListView;
    list.installEventFilter(new ListKeyFilter(this, [this](int key) {
        bool handled = false;
        platform::Guard([&] { handled = PZListViewKeyDown(key); });
        return handled;
    }));
    list.header()->setSectionsClickable(true);
    list.header()->setSortIndicatorShown(true);
    connect(list.header(), &QHeaderView::sectionClicked, this,
            [this](int column) { platform::Guard([&] { PZListViewHeaderClick(column); }); });
    connect(&list, &QTreeWidget::itemSelectionChanged, this, &TForm1::QueueListSync);
    // Tab goes from the tree to the list and on to the open document, and Shift+Tab back.
    QWidget::setTabOrder(ui->TreeView1, &list);
    QWidget::setTabOrder(&list, ui->MemoPad);
}

void TForm1::QueueListSync() {
    // After the event that changed the selection has run to its end: a mouse press has then
    // moved the focus, so the editor has saved under the row it came from.
    RunOnceSoon(listSyncQueued_, 0, &TForm1::SyncListSelection);
}

void TForm1::SyncListSelection() {
    if (!shown_ || closed_ || documents_.FileName().empty()) return;
    if (open_.Occupied()) {
        // Not inside a load, a save or any database operation: again once it has ended.
        RunOnceSoon(listSyncQueued_, kBusyRetryMs, &TForm1::SyncListSelection);
        return;
    }
    QTreeWidget& list = *ui->PZListView;
    int wanted = 0;
    if (SelectedRowCount() == 1) {
        QTreeWidgetItem* row = list.topLevelItem(CurrentListRow(list));
        if (row != nullptr) wanted = ListRowId(*row);
    }
    if (wanted != open_.RowId() || (wanted == 0 && ui->MemoPad->isEnabled())) {
        // An edit that could not be stored is never dropped for another row: the save is
        // tried again, and while it fails the open row stays selected with its edit.
        if (open_.IsOpen() && ui->MemoPad->Modified()) {
            try {
                CheckToSaveUpdatedDocument();
            } catch (...) {
                SelectOnly(list, list.topLevelItem(OpenRow()));
                CheckEnabled();
                throw;
            }
            if (ui->MemoPad->Modified()) {
                SelectOnly(list, list.topLevelItem(OpenRow()));
                CheckEnabled();
                return;
            }
        }
        PZListViewClick();
    } else {
        CheckEnabled();
    }
}

bool TForm1::PZListViewKeyDown(int key) {
    switch (key) {
        case Qt::Key_Delete:
            DeleteDocumentClick();
            return true;
        case Qt::Key_Insert:
            NewDocumentClick();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
            ui->PZListView->setFocus();
            return false;
        default:
            return false;
    }
}

void TForm1::ReturnValidDocumentName(const std::string& name, std::string& result) {
    result = documents_.FreeName(ListedPath(), name);
}

void TForm1::NewDocumentClick() {
    if (SelectedCategory() == nullptr) return;
    CheckToSaveUpdatedDocument();
    TDocNameForm& dialog = DocNameForm();
    dialog.SetText("");
    const std::optional<std::string> text = dialog.Ask(platform::LoadQStr(52));
    if (text && !text->empty()) {
        std::string name;
        ReturnValidDocumentName(*text, name);
        AddNewDocument(name, "");
    }
    CheckEnabled();
}

void TForm1::AddNewDocument(const std::string& name, const std::string& text) {
    QTreeWidget& list = *ui->PZListView;
    const std::string now = NowText();
    QTreeWidgetItem* row = AddListRow(list, {name, " ", now, now}, 0);
    {
        // The new row is the open document: no load of it from the database.
        const QSignalBlocker blocker(&list);
        list.setCurrentItem(row, 0,
                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    open_.ClearDamaged();
    open_.Open(common::MakeDocumentKey(ListedPath(), name), ListRowId(*row));
    ui->MemoPad->Clear();
    ui->MemoPad->ClearBookmarks();
    if (!text.empty()) ui->MemoPad->SetText(text);
    ui->MemoPad->setEnabled(true);
    MoveDocumentToDB();
}

void TForm1::RenameDocumentClick() {
    QTreeWidget& list = *ui->PZListView;
    const int row = CurrentListRow(list);
    if (row < 0 || SelectedCategory() == nullptr) return;
    const std::string oldName = GetListColumn(list, row, kNameColumn);
    TDocNameForm& dialog = DocNameForm();
    dialog.SetText(oldName);
    const std::optional<std::string> text = dialog.Ask(platform::LoadQStr(56));
    if (!text || text->empty()) return;

    const std::string path = ListedPath();
    const std::string oldKey = common::MakeDocumentKey(path, oldName);
    const std::string newKey = common::MakeDocumentKey(path, *text);
    // The record takes its new key first; only then does the list follow, so that a failure
    // leaves the document under its old name in both.
    if (!documents_.Rename(oldKey, newKey)) {
        Boxes().Show(platform::LoadStr(1110));
        return;
    }
    SetListColumn(list, row, kNameColumn, *text);
    if (row == OpenRow()) open_.Rekey(newKey);
    if (open_.IsDamaged(oldKey)) {
        // The damaged record keeps its bytes under the new name; there is nothing to store.
        open_.MarkDamaged(newKey);
        return;
    }
    // The record gets the editor's present state, as a save would give it.
    MoveDocumentToDB();
}

void TForm1::DeleteActualDocument(const std::string& key, bool quiet) {
    // Asked before the database is opened: no operation on it waits for the user.
    if (!documents_.Exists(key)) return;
    if (quiet) {
        documents_.Delete({key});
        return;
    }
    QTreeWidget& list = *ui->PZListView;
    const int row = CurrentListRow(list);
    const std::string question =
        "Delete Document \"" + GetListColumn(list, row, kNameColumn) + "\"?";
    if (Boxes().Ask(platform::BoxKind::kWarning, question) != platform::Answer::kYes) return;
    documents_.Delete({key});
    delete list.takeTopLevelItem(row);
    open_.Close();
    ui->MemoPad->Clear();
}

void TForm1::DeleteDocumentClick() {
    if (SelectedCategory() == nullptr) return;
    // A document the user decides to keep must not lose its edits to the reload that follows.
    CheckToSaveUpdatedDocument();
    QTreeWidget& list = *ui->PZListView;
    const std::string path = ListedPath();
    common::FirstError error;
    error.Run([&] {
        if (SelectedRowCount() < 2) {
            DeleteActualDocument(common::MakeDocumentKey(
                                     path, GetListColumn(list, CurrentListRow(list), kNameColumn)),
                                 false);
        } else if (Boxes().Ask(platform::BoxKind::kWarning, "Delete Selected Document(s)?") ==
                   platform::Answer::kYes) {
            // One opening of the database for all of them, compacted and written once; the
            // rows go once their records are gone.
            std::vector<std::string> keys;
            for (int row = 0; row < list.topLevelItemCount(); ++row) {
                if (list.topLevelItem(row)->isSelected()) {
                    keys.push_back(
                        common::MakeDocumentKey(path, GetListColumn(list, row, kNameColumn)));
                }
            }
            documents_.Delete(keys);
            for (int row = list.topLevelItemCount() - 1; row >= 0; --row) {
                if (list.topLevelItem(row)->isSelected()) delete list.takeTopLevelItem(row);
            }
            open_.Close();
            ui->MemoPad->Clear();
        }
    });
    error.Run([this] { PZListViewClick(); });
    CheckEnabled();
    error.Rethrow();
}

void TForm1::SaveDocumentAs(const std::string& fileName) {
    fileio::ReplaceFile(*context_.fileEnv, fileName, ui->MemoPad->Text());
}

void TForm1::SaveDocumentClick() {
    const std::string name =
        GetListColumn(*ui->PZListView, CurrentListRow(*ui->PZListView), kNameColumn);
    const QString file =
        QFileDialog::getSaveFileName(this, QString(), ProposedSaveAsFile(name, QDir::homePath()));
    if (!file.isEmpty()) SaveDocumentAs(file.toStdString());
}

bool TForm1::KeptOnTop() const {
    return KeepOnTop != nullptr && KeepOnTop->KTop();
}
