/*
 * Carries out drags and drops in pairs of methods that pass state through the tree widget and one
 * flag. TreeDragOver makes the category under the mouse current, and TreeDrop reads it back as the
 * place to store files. FaceDragOver turns the page and sets switchedForFiles_; TreeDrop turns it
 * back and clears the flag once the files are handled. Text ends in ShowImporter, which does
 * nothing until SetImporter has supplied a dialog.
 */
#include "floater/drops/floater_drops.h"

#include <QFileInfo>
#include <QTreeWidget>
#include <stdexcept>

#include "fileio/database_lock.h"
#include "floater/importer/define_data_form.h"
#include "floater/records/written_beside.h"
#include "floater/tree/floater_tree.h"
#include "platform/application.h"
#include "platform/sounds.h"
#include "store/category_tree.h"

namespace floater {

namespace {

using desktop::TDropTextFormat;

// Shown once the drop is over: a box opened inside the drop would hold the drag's source.
void ShowLater(QObject* context, const std::string& text) {
    // Captures the text by value, since the call runs from the event loop after the drop handler
    // has returned.
    QMetaObject::invokeMethod(
        context,
        [text] {
            if (platform::Application* app = platform::Application::Instance()) {
                app->messages().Show(text);
            }
        },
        Qt::QueuedConnection);
}

}  // namespace

// The window, tree, documents, links and env are held by reference and must outlive this object.
// Both functions in pages must be set, as they are called without a test; sounds may be null.
FloaterDrops::FloaterDrops(Places places, Pages pages, FloaterDocuments& documents,
                           common::LinkRepository& links, platform::SoundPlayer* sounds,
                           fileio::FileEnv& env, std::string treeFile, const QIcon& folderIcon)
    : places_(places),
      pages_(std::move(pages)),
      documents_(documents),
      links_(links),
      sounds_(sounds),
      env_(env),
      treeFile_(std::move(treeFile)),
      folderIcon_(folderIcon) {}

// When the file is missing or empty the old categories stay, and the first of them is selected.
void FloaterDrops::ReloadTree() {
    QTreeWidget& tree = places_.tree;
    const QFileInfo file(QString::fromStdString(treeFile_));
    if (file.exists() && file.size() > 0) {
        std::vector<store::CategoryNode> roots;
        try {
            store::LoadTreeFromFile(env_, treeFile_, roots);
        } catch (const store::ETreeFormatError&) {
            // The categories read before the bad line stay; none is newly selected.
            FillTree(tree, roots, folderIcon_);
            // The caller sees the error with the readable part of the tree already on screen.
            throw;
        }
        FillTree(tree, roots, folderIcon_);
    }
    if (QTreeWidgetItem* first = tree.topLevelItem(0)) tree.setCurrentItem(first);
}

void FloaterDrops::BringToFront() {
    places_.window.raise();
    places_.window.activateWindow();
}

void FloaterDrops::PlayAdded() {
    if (sounds_ != nullptr) sounds_->Play("ADDED");
}

void FloaterDrops::ShowImporter(const std::string& text) {
    if (importer_ != nullptr) importer_->Fill(text);
}

void FloaterDrops::TreeDragOver(int x, int y) {
    // Null over empty space: the earlier selection is kept rather than cleared.
    if (QTreeWidgetItem* item = places_.tree.itemAt(QPoint(x, y))) {
        places_.tree.setCurrentItem(item);
    }
}

void FloaterDrops::TreeDrop(desktop::TZVTextTarget& sender) {
    BringToFront();
    QTreeWidgetItem* category = places_.tree.currentItem();
    if (category == nullptr) {
        sender.IgnoreDrop();
        ShowLater(&places_.window, "No category selected");
        return;
    }
    if (sender.DroppedFormat() == TDropTextFormat::dtfFiles) {
        FloaterDocuments::Imported imported;
        try {
            // The try block covers the import alone, so a busy database reported by a later step
            // does not get this message.
            imported =
                documents_.ImportLocalFiles(GetCategoryPath(category), sender.DroppedFiles());
        } catch (const fileio::EDatabaseInUse& busy) {
            throw std::runtime_error(std::string("The dropped files were not stored. ") +
                                     busy.what());
        }
        if (imported.stored > 0) {
            ReportWrittenBeside(documents_);
        } else {
            sender.IgnoreDrop();
        }
        PlayAdded();
        if (!imported.notText.empty()) ShowLater(&places_.window, imported.notText);
        // Set when FaceDragOver turned the page for this drag. If the tree was already open, the
        // flag is false and the page stays.
        if (switchedForFiles_) {
            pages_.toggle();
            switchedForFiles_ = false;
        }
        return;
    }
    // A link as the bare link, without its title.
    ShowImporter(sender.DroppedText());
}

// Traced for files over the face: treeShown is false, so the page turns and the flag is set; at
// the next move treeShown is true and nothing happens; the drop then reaches TreeDrop.
void FloaterDrops::FaceDragOver(desktop::TZVTextTarget& sender) {
    const desktop::TDropTextFormats offered = sender.OfferedTextFormats();
    // Files go into a category: the face turns into the tree before they are let go. A drag
    // that offers HTML as well stays on the face.
    if (!pages_.treeShown() && offered.Contains(TDropTextFormat::dtfFiles) &&
        !offered.Contains(TDropTextFormat::dtfIEHTML)) {
        pages_.toggle();
        switchedForFiles_ = true;
    }
}

void FloaterDrops::FaceDrop(desktop::TZVTextTarget& sender, const std::string& text) {
    // Must precede ShowImporter, whose dialog copies the tree as it is shown. An empty drop
    // refreshes the tree too.
    ReloadTree();
    if (text.empty()) {
        sender.IgnoreDrop();
        return;
    }
    BringToFront();
    if (sender.DroppedFormat() == TDropTextFormat::dtfURL) {
        ShowImporter(sender.URLTitle() + " - " + text);
    } else {
        ShowImporter(text);
    }
}

void FloaterDrops::LinkDrop(desktop::TZVTextTarget& sender) {
    BringToFront();
    // Tested before Store, so a drop in another format leaves the link database untouched and
    // plays no sound.
    if (sender.DroppedFormat() != TDropTextFormat::dtfURL) {
        sender.IgnoreDrop();
        return;
    }
    links_.Store(sender.DroppedText(), {sender.URLTitle(), {}});
    PlayAdded();
}

}  // namespace floater
