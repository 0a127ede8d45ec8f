// The main window's side of the documents made from outside the editor: the importer area is
// made here, and reaches the window only through what is given to it here.
#include <QDir>
#include <QFile>
#include <memory>

#include "desktop/window_front.h"
#include "organizer/categories/category_tree_view.h"
#include "organizer/documents/doc_name_form.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/documents/open_document.h"
#include "organizer/importer/file_chooser_form.h"
#include "organizer/importer/importer_controller.h"
#include "organizer/window/main_form.h"
#include "platform/application.h"
#include "platform/string_table.h"
#include "ui_main_form.h"

void TForm1::CreateImporterArea() {
    ImporterController::Window window;
    window.checkToSave = [this] { documentsArea_->CheckToSaveUpdatedDocument(); };
    window.checkEnabled = [this] { CheckEnabled(); };
    window.listCategory = [this](QTreeWidgetItem* category) {
        SelectCategoryItem(*ui->TreeView1, category);
        documentsArea_->TreeView1aClick();
    };
    window.storeNewDocument = [this](const std::string& name, const std::string& text, bool show) {
        documentsArea_->AddNewDocument(name, text, show);
    };
    window.setStatus = [this](const std::string& text) { SetStatus(text); };
    window.clearBookmarks = [this] { ui->MemoPad->ClearBookmarks(); };
    window.askDocumentName = [this] {
        DocNameForm().SetText("");
        return DocNameForm().Ask(platform::LoadQStr(52));
    };
    window.bringToFront = [this] { desktop::BringToFront(this); };
    window.autoGenDocName = [this] { return mainSettings_.AutoGenDocName; };
    window.nowText = [this] { return NowText(); };
    window.occupied = [this] { return open_.Occupied(); };
    window.busy = &open_.Busy();
    window.processMessages = platform::Application::ProcessMessagesHook();
    // The folder last chosen from, for the next Import Document; the home folder at first.
    auto folder = std::make_shared<std::string>(QFile::encodeName(QDir::homePath()).toStdString());
    window.chooseFiles = [this, folder] {
        TFileChooserForm chooser(*context_.fileEnv, this);
        std::vector<std::string> files = chooser.ChooseFiles(*folder);
        *folder = chooser.Folder();
        return files;
    };
    window.lockWait = &lockWait_;
    importer_ = std::make_unique<ImporterController>(
        std::move(window), documents_, *context_.fileEnv, *ui->TreeView1, *listState_, *this);
}
