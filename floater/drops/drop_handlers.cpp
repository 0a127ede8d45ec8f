// The floater window's drop places: files dropped on the tree become documents at once, text
// and links open the importer, links dropped on the link panel go into the link database.
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTreeWidget>

#include "floater/importer/define_data_form.h"
#include "floater/records/written_beside.h"
#include "floater/settings/popup_settings.h"
#include "floater/tree/floater_tree.h"
#include "floater/window/floater_form.h"
#include "platform/application.h"
#include "store/qdb.h"
#include "ui_floater_form.h"

namespace {

using desktop::TDropTextFormat;

// Shown once the drop is over: a box opened inside the drop would hold the drag's source.
void ShowLater(QObject* context, const std::string& text) {
    // The text is copied into the queued call, because the caller's string may be gone when the
    // event loop runs it. Qt discards the call if context is destroyed first.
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

// Ties the three drop targets to their controls. The handlers capture this, so none may run once
// the form is gone. The first two also follow the drag: one selects a category, the other turns
// the page.
void TFloaterForm::SetUpDropTargets() {
    const desktop::TDropTextFormats textLinksFiles{
        TDropTextFormat::dtfURL, TDropTextFormat::dtfText, TDropTextFormat::dtfFiles};
    ZVTextTarget1.SetAcceptTextFormats(textLinksFiles);
    ZVTextTarget1.SetAcceptorControl(ui->TreeView1);
    ZVTextTarget1.OnDragOver = [this](desktop::TZVTextTarget&, desktop::TDropEffect, int32_t x,
                                      int32_t y) { ZVTextTarget1DragOver(x, y); };
    ZVTextTarget1.OnDrop = [this](desktop::TZVTextTarget& sender, QWidget*, const std::string&,
                                  int32_t, int32_t) { ZVTextTarget1Drop(sender); };

    ZVTextTarget2.SetAcceptTextFormats(textLinksFiles);
    ZVTextTarget2.SetAcceptorControl(ui->DropPanel);
    ZVTextTarget2.OnDragOver = [this](desktop::TZVTextTarget& sender, desktop::TDropEffect, int32_t,
                                      int32_t) { ZVTextTarget2DragOver(sender); };
    ZVTextTarget2.OnDrop = [this](desktop::TZVTextTarget& sender, QWidget*, const std::string& text,
                                  int32_t, int32_t) { ZVTextTarget2Drop(sender, text); };

    ZVTextTarget3.SetAcceptTextFormats({TDropTextFormat::dtfURL});
    ZVTextTarget3.SetAcceptorControl(ui->EmailPanel);
    ZVTextTarget3.OnDrop = [this](desktop::TZVTextTarget& sender, QWidget*, const std::string&,
                                  int32_t, int32_t) { ZVTextTarget3Drop(sender); };
}

// A missing or empty tree file leaves the widget's categories as they are, and just the selection
// moves to the first one.
void TFloaterForm::ReloadTree() {
    const std::string path = TreeFilePath();
    const QFileInfo file(QString::fromStdString(path));
    if (file.exists() && file.size() > 0) {
        std::vector<store::CategoryNode> roots;
        try {
            store::LoadTreeFromFile(*context_.fileEnv, path, roots);
        } catch (const store::ETreeFormatError&) {
            // The categories read before the bad line stay; none is newly selected.
            floater::FillTree(*ui->TreeView1, roots, folderIcon_);
            // Leaves before the selection below, and ends the caller too: ZVTextTarget2Drop then
            // opens no importer.
            throw;
        }
        floater::FillTree(*ui->TreeView1, roots, folderIcon_);
    }
    if (QTreeWidgetItem* first = ui->TreeView1->topLevelItem(0)) {
        ui->TreeView1->setCurrentItem(first);
    }
}

void TFloaterForm::BringToFront() {
    raise();
    activateWindow();
}

void TFloaterForm::PlayAdded() {
    if (context_.sounds != nullptr) context_.sounds->Play("ADDED");
}

void TFloaterForm::ShowImporter(const std::string& text) {
    if (importer_ != nullptr) importer_->Fill(text);
}

void TFloaterForm::ZVTextTarget1DragOver(int x, int y) {
    // Over empty space itemAt gives null, so the category selected last stays the one a drop goes
    // to.
    if (QTreeWidgetItem* item = ui->TreeView1->itemAt(QPoint(x, y))) {
        ui->TreeView1->setCurrentItem(item);
    }
}

// Works on the selection that ZVTextTarget1DragOver moved, not on the drop's own position. Files
// are stored at once; anything else goes to the importer, which takes the same selection over when
// it is shown.
void TFloaterForm::ZVTextTarget1Drop(desktop::TZVTextTarget& sender) {
    BringToFront();
    QTreeWidgetItem* category = SelectedCategory();
    if (category == nullptr) {
        sender.IgnoreDrop();
        ShowLater(this, "No category selected");
        return;
    }
    if (sender.DroppedFormat() == TDropTextFormat::dtfFiles) {
        floater::FloaterDocuments::Imported imported;
        try {
            imported = documents_.ImportLocalFiles(floater::GetCategoryPath(category),
                                                   sender.DroppedFiles());
        } catch (const fileio::EDatabaseInUse& busy) {
            // Puts the consequence before the cause for the user. Throwing here also skips the
            // sound and the page turn below.
            throw std::runtime_error(std::string("The dropped files were not stored. ") +
                                     busy.what());
        }
        // One stored file is enough: with 1 of 3 stored the drop counts as taken, with 0 of 3 it
        // is ignored.
        if (imported.stored > 0) {
            floater::ReportWrittenBeside(documents_);
        } else {
            sender.IgnoreDrop();
        }
        PlayAdded();
        if (!imported.notText.empty()) ShowLater(this, imported.notText);
        // Turns back a page that the drag itself turned; a tree the user had already opened stays.
        // This waits until the import is over, since the files need the category selected in the
        // tree.
        if (SwitchedForFiles_) {
            ToggleFloater1Click();
            SwitchedForFiles_ = false;
        }
        return;
    }
    // A link as the bare link, without its title.
    ShowImporter(sender.DroppedText());
}

// Called repeatedly while the mouse moves, which is why the page is tested: the first call over
// the face turns it and sets the flag, and later ones find the tree page and do nothing. Without
// the test the page could flip back and forth.
void TFloaterForm::ZVTextTarget2DragOver(desktop::TZVTextTarget& sender) {
    const desktop::TDropTextFormats offered = sender.OfferedTextFormats();
    // Files go into a category: the face turns into the tree before they are let go. A drag
    // that offers HTML as well stays on the face.
    if (PageIndex() != floater::kTreePage && offered.Contains(TDropTextFormat::dtfFiles) &&
        !offered.Contains(TDropTextFormat::dtfIEHTML)) {
        ToggleFloater1Click();
        SwitchedForFiles_ = true;
    }
}

void TFloaterForm::ZVTextTarget2Drop(desktop::TZVTextTarget& sender, const std::string& text) {
    // Comes before the importer is opened, because a dialog being shown copies this tree and its
    // selection. Read afterwards, the copy would hold the old categories.
    ReloadTree();
    if (text.empty()) {
        sender.IgnoreDrop();
        return;
    }
    BringToFront();
    if (sender.DroppedFormat() == TDropTextFormat::dtfURL) {
        // A title "News" with the link L fills the memo with "News - L".
        ShowImporter(sender.URLTitle() + " - " + text);
    } else {
        ShowImporter(text);
    }
}

void TFloaterForm::ZVTextTarget3Drop(desktop::TZVTextTarget& sender) {
    BringToFront();
    // The target accepts just links, yet the format is checked here as well, so that no other text
    // is stored as a link.
    if (sender.DroppedFormat() != TDropTextFormat::dtfURL) {
        sender.IgnoreDrop();
        return;
    }
    links_.Store(sender.DroppedText(), {sender.URLTitle(), {}});
    PlayAdded();
}

void TFloaterForm::CreateDocumentfromClipboard1Click() {
    // With no clipboard, or no text on it, the importer still opens, with an empty memo.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    ShowImporter(clipboard != nullptr ? clipboard->text().toStdString() : std::string());
}
