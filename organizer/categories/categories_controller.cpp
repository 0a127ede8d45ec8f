#include "organizer/categories/categories_controller.h"

#include <QApplication>
#include <QCursor>
#include <QDrag>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTreeWidget>

#include "common/category_path.h"
#include "common/document_key.h"
#include "common/document_repository.h"
#include "common/first_error.h"
#include "common/name_rule.h"
#include "desktop/text_target.h"
#include "fileio/file_env.h"
#include "organizer/categories/category_tree_view.h"
#include "organizer/category_tree_state.h"
#include "organizer/documents/doc_name_form.h"
#include "organizer/documents/document_list_state.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/documents/open_document.h"
#include "organizer/editor/text_editor.h"
#include "organizer/run_once_soon.h"
#include "organizer/widget_event_hook.h"
#include "platform/application.h"
#include "platform/string_table.h"
#include "platform/wait_cursor.h"
#include "store/category_tree.h"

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

CategoriesController::CategoriesController(Widgets widgets, common::DocumentRepository& documents,
                                           DocumentListState& list, CategoryTreeState& categories,
                                           DocumentsController& documentsArea,
                                           const QIcon& folderIcon)
    : tree_(widgets.tree),
      renameEdit_(widgets.renameEdit),
      list_(list),
      categories_(categories),
      memo_(widgets.memo),
      newCategoryDropBtn_(widgets.newCategoryDropBtn),
      newCatPopup_(widgets.newCatPopup),
      nameForm_(widgets.nameForm),
      documents_(documents),
      open_(list.Open()),
      documentsArea_(documentsArea),
      folderIcon_(folderIcon) {
    FollowSelection();
    SetUpDropTarget();
    ConnectWidgets();
    QObject::connect(&tree_, &QTreeWidget::currentItemChanged, &tree_,
                     [this] { QueueCategorySync(); });
}

CategoriesController::~CategoriesController() = default;

void CategoriesController::FollowSelection() {
    // Another category, or the selected one's path changed: renamed, or moved by a rebuild.
    auto follow = [this] {
        const QTreeWidgetItem* current = tree_.currentItem();
        categories_.SetSelected(current != nullptr ? std::optional(CategoryPathOf(current))
                                                   : std::nullopt);
    };
    follow();
    // Connected for this area's life: the tree empties itself when the window goes, after
    // the areas.
    const QAbstractItemModel* model = tree_.model();
    connect(&tree_, &QTreeWidget::currentItemChanged, this, follow);
    connect(model, &QAbstractItemModel::dataChanged, this, follow);
    connect(model, &QAbstractItemModel::rowsInserted, this, follow);
    connect(model, &QAbstractItemModel::rowsRemoved, this, follow);
    connect(model, &QAbstractItemModel::rowsMoved, this, follow);
    connect(model, &QAbstractItemModel::modelReset, this, follow);
    connect(model, &QAbstractItemModel::layoutChanged, this, follow);
}

// ---- Text and files dropped from elsewhere

void CategoriesController::SetUpDropTarget() {
    using desktop::TDropTextFormat;
    ZVTextTarget2 = std::make_unique<desktop::TZVTextTarget>(tree_.window());
    ZVTextTarget2->SetAcceptTextFormats({TDropTextFormat::dtfText, TDropTextFormat::dtfFiles});
    ZVTextTarget2->SetAcceptorControl(&tree_);
    ZVTextTarget2->OnDragOver = [this](desktop::TZVTextTarget&, desktop::TDropEffect effect,
                                       int32_t x, int32_t y) {
        if (effect == desktop::TDropEffect::deNone) {
            HighlightDropCategory(nullptr);
        } else {
            ZVTextTarget2DragOver(x, y);
        }
    };
    ZVTextTarget2->OnDragLeave = [this](desktop::TZVTextTarget&) {
        HighlightDropCategory(nullptr);
    };
    ZVTextTarget2->OnDrop = [this](desktop::TZVTextTarget& sender, QWidget*,
                                   const std::string& text, int32_t x, int32_t y) {
        HighlightDropCategory(nullptr);
        // The category under the pointer takes the drop; over empty space, the selected one.
        const std::string path = CategoryPathOf(tree_.itemAt(QPoint(x, y)));
        if (sender.DroppedFormat() == TDropTextFormat::dtfFiles) {
            categories_.DropFiles(path, sender.DroppedFiles());
        } else {
            categories_.DropText(path, text);
        }
    };
}

void CategoriesController::HighlightDropCategory(QTreeWidgetItem* item) {
    // Only a mark: the selection, and with it the listed category, changes on the drop, so a
    // drag that is given up changes nothing.
    if (QTreeWidgetItem* old = LookupCategory(tree_, highlightedPath_)) {
        old->setData(0, Qt::BackgroundRole, QVariant());
        old->setData(0, Qt::ForegroundRole, QVariant());
    }
    highlightedPath_.clear();
    if (item == nullptr) return;
    highlightedPath_ = CategoryPathOf(item);
    item->setBackground(0, tree_.palette().brush(QPalette::Highlight));
    item->setForeground(0, tree_.palette().brush(QPalette::HighlightedText));
}

void CategoriesController::ZVTextTarget2DragOver(int x, int y) {
    HighlightDropCategory(tree_.itemAt(QPoint(x, y)));
}

std::string CategoriesController::GetCategoryPath(const QTreeWidgetItem* item) const {
    return common::CategoryPathFromItemPath(ItemPathOf(item));
}

QTreeWidgetItem* CategoriesController::SelectedCategory() const {
    return tree_.currentItem();
}

QTreeWidgetItem* CategoriesController::FindCategory(const std::string& path) {
    return ::FindCategory(tree_, path, folderIcon_);
}

void CategoriesController::ConnectWidgets() {
    QTreeWidget& tree = tree_;
    // Drags of rows are started by the document list (rowsDragged below); the tree moves no
    // items about by itself.
    tree.setDragEnabled(false);

    // The rename edit lies over the item it renames, not below the tree.
    QLineEdit* edit = &renameEdit_;
    if (QWidget* pane = edit->parentWidget(); pane != nullptr && pane->layout() != nullptr) {
        pane->layout()->removeWidget(edit);
    }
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
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::MenuBarFocusReason) {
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

    QObject::connect(&list_, &DocumentListState::rowsDragged, &tree,
                     [this] { PZListViewMouseMove(); });
}

// ---- Adding

void CategoriesController::NewBaseCategoryClick() {
    AddACategory(true);
}

void CategoriesController::NewSubCategoryClick() {
    AddACategory(false);
}

void CategoriesController::AddACategory(bool base) {
    emit enablingChanged();
    QTreeWidgetItem* parent = base ? nullptr : SelectedCategory();
    if (!base && parent == nullptr) return;
    TDocNameForm& dialog = nameForm_;
    dialog.SetNameKind(TDocNameForm::NameKind::kCategory);
    dialog.SetText("");
    const std::optional<std::string> typed = dialog.Ask(platform::LoadQStr(53));
    if (!typed || typed->empty()) return;
    const std::string& name = *typed;
    // Two siblings of one name would share one path, and so every document.
    if (SiblingNamed(tree_, parent, name) != nullptr) {
        Boxes().Show(kDocumentExists);
        return;
    }
    QTreeWidgetItem* item = InsertCategoryInAlphaOrder(tree_, parent, name, folderIcon_);
    SelectCategoryItem(tree_, item);
    SaveTree();
    documentsArea_.TreeView1aClick();
}

// ---- Deleting

void CategoriesController::DeleteCategoryClick() {
    QTreeWidgetItem* item = SelectedCategory();
    if (item == nullptr) return;
    const std::string question =
        platform::LoadStr(1111) + " \"" + CategoryNameOf(*item) + "\" " + platform::LoadStr(1112);
    if (Boxes().AskDefaultNo(platform::BoxKind::kWarning, question) != platform::Answer::kYes)
        return;
    if (Boxes().AskDefaultNo(platform::BoxKind::kWarning, "ARE YOU SURE....\n" + question) !=
        platform::Answer::kYes) {
        return;
    }
    DeleteLimb();
    delete SelectedCategory();
    SaveTree();
    documentsArea_.TreeView1aClick();
}

void CategoriesController::DeleteLimb() {
    documents_.DeleteCategory(GetCategoryPath(SelectedCategory()));
    open_.Close();
    list_.Model().Clear();
    memo_.Clear();
    emit enablingChanged();
}

// ---- Renaming

void CategoriesController::RenameCategoryClick() {
    QTreeWidgetItem* item = SelectedCategory();
    if (item == nullptr) return;
    QTreeWidget& tree = tree_;
    QLineEdit& edit = renameEdit_;
    const QRect row = tree.visualItemRect(item);
    const int left = ItemLevel(item) * kLevelWidth + kPictureWidth;
    // The viewport already leaves out a vertical scroll bar.
    edit.setGeometry(left, row.top(), std::max(tree.viewport()->width() - left, 20),
                     row.height() + 4);
    edit.setText(item->text(0));
    shownName_ = edit.text();
    edit.setFont(tree.font());
    edit.show();
    edit.raise();
    edit.setFocus();
    edit.selectAll();
}

bool CategoriesController::CatRenameEditKeyPress(const QString& typed) {
    return common::RefusedWhenTyped(typed, common::NameKind::kCategory);
}

void CategoriesController::CatRenameEditKeyDown(int key) {
    QLineEdit& edit = renameEdit_;
    if (key == Qt::Key_Escape) {
        emit statusChanged("Rename Abandoned.");
        edit.hide();
        tree_.setFocus();
        return;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    edit.hide();
    // The name confirmed as it was shown is no rename: the keys and the tree file keep their
    // bytes, whatever the stored name the shown one was made from.
    if (edit.text() == shownName_) {
        tree_.setFocus();
        return;
    }
    // A pasted name is cleaned as a typed one would have been.
    const QString cleaned = common::CleanCategoryName(edit.text());
    edit.setText(cleaned);
    const std::string name = cleaned.toStdString();
    if (!name.empty()) PerformRenameCategory(name);
    SaveTree();
    tree_.setFocus();
}

void CategoriesController::CatRenameEditExit() {
    renameEdit_.hide();
}

void CategoriesController::PerformRenameCategory(const std::string& newName) {
    QTreeWidgetItem* item = SelectedCategory();
    if (newName.empty() || item == nullptr) return;
    if (SiblingNamed(tree_, item->parent(), newName, item) != nullptr) {
        Boxes().Show(kDocumentExists);
        return;
    }
    const std::string parentPath = GetCategoryPath(item->parent());
    const std::string newPath = common::SubcategoryPath(parentPath, newName);
    // The records take the new path first, whole or not at all; only then does the tree.
    const std::string oldPath = GetCategoryPath(item);
    if (!documents_.RenameCategory(oldPath, newPath)) {
        Boxes().Show(kDocumentExists);
        return;
    }
    SetCategoryName(*item, newName);
    // The open document, the listing and its rows follow their category to its new path.
    documentsArea_.FollowCategoryRename(oldPath, newPath);
}

// ---- Rebuilding from the keys

void CategoriesController::RebuildCategories1Click() {
    if (Boxes().AskDefaultNo(
            platform::BoxKind::kInformation,
            "Would you like to rebuild the Category tree from the existing items in the "
            "database?") != platform::Answer::kYes) {
        return;
    }
    documentsArea_.CheckToSaveUpdatedDocument();
    BuildTree();
    // Nothing may be selected now: the commands that need a category follow that.
    emit enablingChanged();
}

void CategoriesController::BuildTree() {
    // The rebuild empties the list and the editor: the open document is saved first.
    documentsArea_.CheckToSaveUpdatedDocument();
    QTreeWidget& tree = tree_;
    const std::vector<std::string> paths = documents_.CategoryPaths();
    if (paths.empty()) {
        // An existing category of that name is taken rather than given a twin.
        QTreeWidgetItem* category = FindSibling(tree, nullptr, kDefaultCategory, folderIcon_);
        SelectCategoryItem(tree, category);
        open_.Close();
        list_.SetListedCategory(GetCategoryPath(category));
        documentsArea_.StoreFirstDocument("Default Document");
        return;
    }
    open_.Close();
    list_.SetListedCategory(std::nullopt);
    tree.clear();
    list_.Model().Clear();
    memo_.Clear();
    tree.setUpdatesEnabled(false);
    for (const std::string& path : paths) BuildLimb(tree, path, folderIcon_);
    tree.setUpdatesEnabled(true);
}

// ---- Keeping the list with the current category

void CategoriesController::QueueCategorySync() {
    // After the event that moved the current category has run to its end (a mouse press
    // and its release, a key), and never inside a database operation.
    RunOnceSoon(tree_, categorySyncQueued_, 0, [this] { SyncCategorySelection(); });
}

void CategoriesController::SyncCategorySelection() {
    if (!list_.WindowRunning() || documents_.FileName().empty()) return;
    // A drag moves the current category under the cursor; its end lists what it leaves.
    if (DragSourceCategory != nullptr) return;
    if (open_.Occupied()) {
        RunOnceSoon(tree_, categorySyncQueued_, kBusyRetryMs, [this] { SyncCategorySelection(); });
        return;
    }
    if (SelectedCategory() == nullptr) return;
    if (list_.ListedCategory() && *list_.ListedCategory() == GetCategoryPath(SelectedCategory()))
        return;
    documentsArea_.TreeView1aClick();
}

// ---- Keys and menus of the tree

void CategoriesController::TreeView1aKeyDown(int key) {
    QTreeWidgetItem* item = SelectedCategory();
    if (key == Qt::Key_Delete) {
        DeleteCategoryClick();
    } else if (item != nullptr && key == Qt::Key_Right) {
        item->setExpanded(true);
    } else if (item != nullptr && key == Qt::Key_Left) {
        item->setExpanded(false);
    }
}

void CategoriesController::CategoryPopupPopup() {
    emit enablingChanged();
    // Filled before the category under the mouse is selected: a template chosen from it goes
    // into that category.
    emit popupOpening();
    QTreeWidget& tree = tree_;
    QTreeWidgetItem* under = tree.itemAt(tree.viewport()->mapFromGlobal(QCursor::pos()));
    if (under != nullptr && under != SelectedCategory()) {
        tree.setCurrentItem(under);
        documentsArea_.TreeView1aClick();
    }
}

void CategoriesController::NewCategoryDropBtnClick() {
    emit enablingChanged();
    QWidget& button = newCategoryDropBtn_;
    newCatPopup_.popup(button.mapToGlobal(QPoint(0, button.height())));
}

// ---- Moving documents by dragging

void CategoriesController::BeginDocumentDrag() {
    // Saved now, while the selected category is still the document's own: the tree's
    // selection follows the cursor during the drag.
    documentsArea_.CheckToSaveUpdatedDocument();
    DragSourceCategory = SelectedCategory();
    DocumentsDropped = false;
}

void CategoriesController::PZListViewMouseMove() {
    BeginDocumentDrag();
    auto* drag = new QDrag(&tree_);
    auto* data = new QMimeData();
    data->setData(kDocumentDragFormat, QByteArray());
    drag->setMimeData(data);
    drag->exec(Qt::MoveAction);
    PZListViewEndDrag();
}

bool CategoriesController::TreeView1aDragOver(QTreeWidgetItem* target) {
    if (target != nullptr) tree_.setCurrentItem(target);
    // Empty space and the documents' own category take nothing.
    return target != nullptr && DragSourceCategory != nullptr &&
           GetCategoryPath(target) != GetCategoryPath(DragSourceCategory);
}

void CategoriesController::TreeView1aDragDrop(QTreeWidgetItem* target) {
    if (TreeView1aDragOver(target)) DocumentsDropped = true;
}

void CategoriesController::PZListViewEndDrag() {
    QTreeWidgetItem* source = DragSourceCategory;
    const bool dropped = DocumentsDropped;
    DragSourceCategory = nullptr;
    DocumentsDropped = false;
    if (source == nullptr) return;
    QTreeWidgetItem* target = SelectedCategory();
    if (!dropped || target == nullptr) {
        SelectCategoryItem(tree_, source);
        return;
    }
    const std::vector<std::string> names = list_.SelectedNames();
    common::FirstError error;
    {
        WaitCursor wait;
        error.Run([&] { MoveDocuments(GetCategoryPath(source), GetCategoryPath(target), names); });
        SelectCategoryItem(tree_, source);
    }
    error.Run([this] { documentsArea_.TreeView1aClick(); });
    error.Rethrow();
}

void CategoriesController::MoveDocument(const std::string& sourcePath,
                                        const std::string& targetPath, const std::string& name) {
    MoveDocuments(sourcePath, targetPath, {name});
}

void CategoriesController::MoveDocuments(const std::string& sourcePath,
                                         const std::string& targetPath,
                                         const std::vector<std::string>& names) {
    documents_.Move(sourcePath, targetPath, names);
}

bool CategoriesController::ListCategoryOf(const std::string& path) {
    // The category holds a document, so it belongs in the tree even where the tree lost it;
    // looking it up by its whole path never lists a neighbour in its place.
    BuildLimb(tree_, path, folderIcon_);
    return ListExistingCategory(path);
}

bool CategoriesController::ListExistingCategory(const std::string& path) {
    QTreeWidgetItem* category = LookupCategory(tree_, path);
    if (category == nullptr) return false;
    SelectCategoryItem(tree_, category);
    documentsArea_.TreeView1aClick();
    return true;
}

bool CategoriesController::ListSelectedCategory() {
    QTreeWidgetItem* category = SelectedCategory();
    if (category == nullptr) return false;
    SelectCategoryItem(tree_, category);
    documentsArea_.TreeView1aClick();
    return true;
}

void CategoriesController::DropRename() {
    // A rename in progress is dropped, unless the rename edit holds the focus: it has just
    // taken it for a rename that is starting (the editor's save on losing the focus runs this).
    if (renameEdit_.isVisible() && !renameEdit_.hasFocus()) {
        tree_.setFocus();
        renameEdit_.hide();
    }
}

void CategoriesController::SaveTree() {
    if (env_ != nullptr) store::SaveTreeToFile(*env_, treeFile_, CategoryNodes(tree_));
}
