// Categories of the main window: adding, deleting and renaming them, rebuilding the tree
// from the keys of the document database, finding one by its path, and moving documents by
// dragging list rows onto a category.
#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>

#include "common/category_path.h"
#include "common/document_key.h"
#include "common/first_error.h"
#include "organizer/categories/category_name.h"
#include "organizer/categories/category_tree_view.h"
#include "organizer/documents/doc_name_form.h"
#include "organizer/documents/document_list.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/main_form.h"
#include "organizer/widget_event_hook.h"
#include "platform/application.h"
#include "platform/string_table.h"
#include "platform/wait_cursor.h"
#include "store/category_tree.h"
#include "ui_main_form.h"

namespace {

constexpr const char* kDefaultCategory = "Default Category";
constexpr const char* kDocumentExists = "Document already exists!";
// What a drag of document rows carries; only the main window's own tree takes it.
constexpr const char* kDocumentDragFormat = "application/x-corrim-document-rows";
// The left edge of the rename edit: the tree's level width per level and the room of the
// picture in front of the name.
constexpr int kLevelWidth = 19;
constexpr int kPictureWidth = 21;

platform::Messages& Boxes() {
    return platform::Application::Instance()->messages();
}

int ItemLevel(const QTreeWidgetItem* item) {
    int level = 1;
    for (const QTreeWidgetItem* p = item->parent(); p != nullptr; p = p->parent()) ++level;
    return level;
}

using platform::WaitCursor;

}  // namespace

std::string TForm1::GetCategoryPath(const QTreeWidgetItem* item) const {
    return common::CategoryPathFromItemPath(ItemPathOf(item));
}

QTreeWidgetItem* TForm1::SelectedCategory() const {
    return ui->TreeView1->currentItem();
}

QTreeWidgetItem* TForm1::FindCategory(const std::string& path) {
    return ::FindCategory(*ui->TreeView1, path, folderIcon_);
}

void TForm1::SaveCategoryTree() {
    store::SaveTreeToFile(*context_.fileEnv, TreeFilePath(), CategoryNodes(*ui->TreeView1));
}

void TForm1::ConnectCategoryWidgets() {
    QTreeWidget& tree = *ui->TreeView1;
    QTreeWidget& list = *ui->PZListView;
    // Drags of rows are started by the list's own mouse handling below; neither view moves
    // items about by itself.
    tree.setDragEnabled(false);
    list.setDragEnabled(false);

    // The rename edit lies over the item it renames, not below the tree.
    QLineEdit* edit = ui->CatRenameEdit;
    ui->CategoryPaneLayout->removeWidget(edit);
    edit->setParent(tree.viewport());
    edit->hide();
    WidgetEventHook::Install(edit, [this](QEvent* event) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                key->key() == Qt::Key_Escape) {
                CatRenameEditKeyDown(key->key());
                return true;
            }
            return CatRenameEditKeyPress(key->text());
        }
        // A pop-up menu (the edit's own, the window's menus) takes the focus only for a
        // moment: the rename goes on once it has closed.
        if (event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            CatRenameEditExit();
        }
        return false;
    });

    WidgetEventHook::Install(&tree, [this](QEvent* event) {
        if (event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Delete && key != Qt::Key_Right && key != Qt::Key_Left) return false;
        TreeView1aKeyDown(key);
        return true;
    });

    WidgetEventHook::Install(tree.viewport(), [this, &tree](QEvent* event) {
        const auto type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
            return false;
        }
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasFormat(kDocumentDragFormat)) return false;
        QTreeWidgetItem* target = tree.itemAt(drop->position().toPoint());
        if (type == QEvent::Drop) {
            TreeView1aDragDrop(target);
            drop->acceptProposedAction();
            return true;
        }
        // Entering is always taken, or the moves over the tree would not arrive at all.
        if (TreeView1aDragOver(target) || type == QEvent::DragEnter) {
            drop->acceptProposedAction();
        } else {
            drop->ignore();
        }
        return true;
    });

    // With dragging on, a press on a row of a selection of several keeps the selection until
    // the release, so the drag takes every selected row; the drag itself is started here,
    // never by the list.
    list.setDragEnabled(true);
    auto pressedAt = std::make_shared<QPoint>();
    WidgetEventHook::Install(list.viewport(), [this, &list, pressedAt](QEvent* event) {
        if (event->type() == QEvent::MouseButtonPress) {
            *pressedAt = static_cast<QMouseEvent*>(event)->position().toPoint();
            return false;
        }
        if (event->type() != QEvent::MouseMove) return false;
        auto* move = static_cast<QMouseEvent*>(event);
        const QPoint at = move->position().toPoint();
        if (!(move->buttons() & Qt::LeftButton) || list.itemAt(*pressedAt) == nullptr ||
            (at - *pressedAt).manhattanLength() < QApplication::startDragDistance()) {
            return false;
        }
        if (documentsArea_->SelectedRowCount() > 0 && list.itemAt(at) != nullptr) {
            PZListViewMouseMove();
        }
        return true;
    });
}

// ---- Adding

void TForm1::NewBaseCategoryClick() {
    AddACategory(true);
}

void TForm1::NewSubCategoryClick() {
    AddACategory(false);
}

void TForm1::AddACategory(bool base) {
    CheckEnabled();
    QTreeWidgetItem* parent = base ? nullptr : SelectedCategory();
    if (!base && parent == nullptr) return;
    TDocNameForm& dialog = DocNameForm();
    dialog.SetNameKind(TDocNameForm::NameKind::kCategory);
    dialog.SetText("");
    const std::optional<std::string> typed = dialog.Ask(platform::LoadQStr(53));
    if (!typed || typed->empty()) return;
    const std::string& name = *typed;
    // Two siblings of one name would share one path, and so every document.
    if (SiblingNamed(*ui->TreeView1, parent, name) != nullptr) {
        Boxes().Show(kDocumentExists);
        return;
    }
    QTreeWidgetItem* item = InsertCategoryInAlphaOrder(*ui->TreeView1, parent, name, folderIcon_);
    SelectCategoryItem(*ui->TreeView1, item);
    SaveCategoryTree();
    TreeView1aClick();
}

// ---- Deleting

void TForm1::DeleteCategoryClick() {
    QTreeWidgetItem* item = SelectedCategory();
    if (item == nullptr) return;
    const std::string question = platform::LoadStr(1111) + " \"" + item->text(0).toStdString() +
                                 "\" " + platform::LoadStr(1112);
    if (Boxes().Ask(platform::BoxKind::kWarning, question) != platform::Answer::kYes) return;
    if (Boxes().Ask(platform::BoxKind::kWarning, "ARE YOU SURE....\n" + question) !=
        platform::Answer::kYes) {
        return;
    }
    DeleteLimb();
    delete SelectedCategory();
    SaveCategoryTree();
    TreeView1aClick();
}

void TForm1::DeleteLimb() {
    documents_.DeleteCategory(GetCategoryPath(SelectedCategory()));
    open_.Close();
    ui->PZListView->clear();
    ui->MemoPad->Clear();
    CheckEnabled();
}

// ---- Renaming

void TForm1::RenameCategoryClick() {
    QTreeWidgetItem* item = SelectedCategory();
    if (item == nullptr) return;
    QTreeWidget& tree = *ui->TreeView1;
    QLineEdit& edit = *ui->CatRenameEdit;
    const QRect row = tree.visualItemRect(item);
    const int left = ItemLevel(item) * kLevelWidth + kPictureWidth;
    // The viewport already leaves out a vertical scroll bar.
    edit.setGeometry(left, row.top(), std::max(tree.viewport()->width() - left, 20),
                     row.height() + 4);
    edit.setText(item->text(0));
    edit.setFont(tree.font());
    edit.show();
    edit.raise();
    edit.setFocus();
    edit.selectAll();
}

bool TForm1::CatRenameEditKeyPress(const QString& typed) {
    return typed.contains('_') || typed.contains('\\');
}

void TForm1::CatRenameEditKeyDown(int key) {
    QLineEdit& edit = *ui->CatRenameEdit;
    if (key == Qt::Key_Escape) {
        SetStatus("Rename Abandoned.");
        edit.hide();
        ui->TreeView1->setFocus();
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    edit.hide();
    // A pasted name is cleaned as a typed one would have been.
    const std::string name = CleanCategoryName(edit.text().toStdString());
    edit.setText(QString::fromStdString(name));
    if (!name.empty()) PerformRenameCategory(name);
    SaveCategoryTree();
    ui->TreeView1->setFocus();
}

void TForm1::CatRenameEditExit() {
    ui->CatRenameEdit->hide();
}

void TForm1::PerformRenameCategory(const std::string& newName) {
    QTreeWidgetItem* item = SelectedCategory();
    if (newName.empty() || item == nullptr) return;
    if (SiblingNamed(*ui->TreeView1, item->parent(), newName, item) != nullptr) {
        Boxes().Show(kDocumentExists);
        return;
    }
    const std::string parentPath = GetCategoryPath(item->parent());
    const std::string newPath = parentPath.empty() ? newName : parentPath + "_" + newName;
    // The records take the new path first, whole or not at all; only then does the tree.
    const std::string oldPath = GetCategoryPath(item);
    if (!documents_.RenameCategory(oldPath, newPath)) {
        Boxes().Show(kDocumentExists);
        return;
    }
    item->setText(0, QString::fromStdString(newName));
    // The open document and the listing follow their category to its new path.
    open_.RenameCategory(oldPath, newPath);
    if (open_.listedCategory) {
        const std::string listed = common::CategoryKeyPrefix(*open_.listedCategory);
        const std::string renamed = KeyAfterCategoryRename(listed, oldPath, newPath);
        if (renamed != listed) open_.listedCategory = renamed.substr(0, renamed.size() - 1);
    }
}

// ---- Rebuilding from the keys

void TForm1::RebuildCategories1Click() {
    if (Boxes().Ask(platform::BoxKind::kInformation,
                    "Would you like to rebuild the Category tree from the existing items in the "
                    "database?") != platform::Answer::kYes) {
        return;
    }
    CheckToSaveUpdatedDocument();
    BuildTree();
    // Nothing may be selected now: the commands that need a category follow that.
    CheckEnabled();
}

void TForm1::BuildTree() {
    // The rebuild empties the list and the editor: the open document is saved first.
    CheckToSaveUpdatedDocument();
    QTreeWidget& tree = *ui->TreeView1;
    const std::vector<std::string> paths = documents_.CategoryPaths();
    if (paths.empty()) {
        // An existing category of that name is taken rather than given a twin.
        QTreeWidgetItem* category = FindSibling(tree, nullptr, kDefaultCategory, folderIcon_);
        SelectCategoryItem(tree, category);
        open_.Close();
        open_.listedCategory = GetCategoryPath(category);
        documentsArea_->StoreFirstDocument("Default Document");
        return;
    }
    open_.Close();
    open_.listedCategory.reset();
    tree.clear();
    ui->PZListView->clear();
    ui->MemoPad->Clear();
    tree.setUpdatesEnabled(false);
    for (const std::string& path : paths) BuildLimb(tree, path, folderIcon_);
    tree.setUpdatesEnabled(true);
}

// ---- Keeping the list with the current category

void TForm1::QueueCategorySync() {
    // After the event that moved the current category has run to its end (a mouse press
    // and its release, a key), and never inside a database operation.
    RunOnceSoon(categorySyncQueued_, 0, &TForm1::SyncCategorySelection);
}

void TForm1::SyncCategorySelection() {
    if (!shown_ || closed_ || documents_.FileName().empty()) return;
    // A drag moves the current category under the cursor; its end lists what it leaves.
    if (DragSourceCategory != nullptr) return;
    if (open_.Occupied()) {
        RunOnceSoon(categorySyncQueued_, kBusyRetryMs, &TForm1::SyncCategorySelection);
        return;
    }
    if (SelectedCategory() == nullptr) return;
    if (open_.listedCategory && *open_.listedCategory == GetCategoryPath(SelectedCategory())) {
        return;
    }
    TreeView1aClick();
}

// ---- Keys and menus of the tree

void TForm1::TreeView1aKeyDown(int key) {
    QTreeWidgetItem* item = SelectedCategory();
    if (key == Qt::Key_Delete) {
        DeleteCategoryClick();
    } else if (item != nullptr && key == Qt::Key_Right) {
        item->setExpanded(true);
    } else if (item != nullptr && key == Qt::Key_Left) {
        item->setExpanded(false);
    }
}

void TForm1::CategoryPopupPopup() {
    CheckEnabled();
    // The template submenu is filled here once templates exist.
    QTreeWidget& tree = *ui->TreeView1;
    QTreeWidgetItem* under = tree.itemAt(tree.viewport()->mapFromGlobal(QCursor::pos()));
    if (under != nullptr && under != SelectedCategory()) {
        tree.setCurrentItem(under);
        TreeView1aClick();
    }
}

void TForm1::NewCategoryDropBtnClick() {
    CheckEnabled();
    QWidget* button = ui->NewCategoryDropBtn;
    NewCatPopup->popup(button->mapToGlobal(QPoint(0, button->height())));
}

// ---- Moving documents by dragging

void TForm1::BeginDocumentDrag() {
    // Saved now, while the selected category is still the document's own: the tree's
    // selection follows the cursor during the drag.
    CheckToSaveUpdatedDocument();
    DragSourceCategory = SelectedCategory();
    DocumentsDropped = false;
}

void TForm1::PZListViewMouseMove() {
    BeginDocumentDrag();
    auto* drag = new QDrag(ui->PZListView);
    auto* data = new QMimeData();
    data->setData(kDocumentDragFormat, QByteArray());
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
    PZListViewEndDrag();
}

bool TForm1::TreeView1aDragOver(QTreeWidgetItem* target) {
    if (target != nullptr) ui->TreeView1->setCurrentItem(target);
    // Empty space and the documents' own category take nothing.
    return target != nullptr && DragSourceCategory != nullptr &&
           GetCategoryPath(target) != GetCategoryPath(DragSourceCategory);
}

void TForm1::TreeView1aDragDrop(QTreeWidgetItem* target) {
    if (TreeView1aDragOver(target)) DocumentsDropped = true;
}

void TForm1::PZListViewEndDrag() {
    QTreeWidgetItem* source = DragSourceCategory;
    const bool dropped = DocumentsDropped;
    DragSourceCategory = nullptr;
    DocumentsDropped = false;
    if (source == nullptr) return;
    QTreeWidgetItem* target = SelectedCategory();
    if (!dropped || target == nullptr) {
        SelectCategoryItem(*ui->TreeView1, source);
        return;
    }
    std::vector<std::string> names;
    QTreeWidget& list = *ui->PZListView;
    for (int i = 0; i < list.topLevelItemCount(); ++i) {
        if (list.topLevelItem(i)->isSelected()) {
            names.push_back(GetListColumn(list, i, kNameColumn));
        }
    }
    common::FirstError error;
    {
        WaitCursor wait;
        error.Run([&] { MoveDocuments(GetCategoryPath(source), GetCategoryPath(target), names); });
        SelectCategoryItem(*ui->TreeView1, source);
    }
    error.Run([this] { TreeView1aClick(); });
    error.Rethrow();
}

void TForm1::MoveDocument(const std::string& sourcePath, const std::string& targetPath,
                          const std::string& name) {
    MoveDocuments(sourcePath, targetPath, {name});
}

void TForm1::MoveDocuments(const std::string& sourcePath, const std::string& targetPath,
                           const std::vector<std::string>& names) {
    documents_.Move(sourcePath, targetPath, names);
}
