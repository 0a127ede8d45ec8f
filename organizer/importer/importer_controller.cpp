#include "organizer/importer/importer_controller.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QTimer>

#include "common/busy_count.h"
#include "common/date_time.h"
#include "common/document_key.h"
#include "common/document_record.h"
#include "common/document_repository.h"
#include "common/first_error.h"
#include "common/imported_file.h"
#include "common/name_rule.h"
#include "common/scope_exit.h"
#include "desktop/window_front.h"
#include "organizer/categories/categories_controller.h"
#include "organizer/category_tree_state.h"
#include "organizer/documents/combined_text.h"
#include "organizer/documents/doc_name_form.h"
#include "organizer/documents/document_list_state.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/documents/open_document.h"
#include "organizer/editor/text_editor.h"
#include "organizer/file_chooser_form.h"
#include "organizer/importer/define_data_form.h"
#include "organizer/main_settings.h"
#include "platform/application.h"
#include "platform/clock.h"
#include "platform/string_table.h"
#include "platform/wait_cursor.h"

namespace {

constexpr const char* kNoCategory = "Must select a category before saving.";
constexpr const char* kAutoCapture = "Auto Capture - ";
// How long a drop's work waits before it looks again whether the database is free.
constexpr int kBusyRetryMs = 20;

// The status while file `index` of `count` is read: its number when there are several.
std::string LoadingText(std::size_t index, std::size_t count) {
    std::string text = "Loading Document....";
    if (count > 1) text += " (" + std::to_string(index + 1) + " of " + std::to_string(count) + ")";
    return text;
}

void ShowMessage(const std::string& text) {
    if (platform::Application* app = platform::Application::Instance()) app->messages().Show(text);
}

}  // namespace

ImporterController::ImporterController(common::DocumentRepository& documents, fileio::FileEnv& env,
                                       Parts parts)
    : documents_(documents),
      env_(env),
      categories_(parts.categories),
      categoriesArea_(parts.categoriesArea),
      list_(parts.list),
      documentsArea_(parts.documentsArea),
      nameForm_(parts.nameForm),
      settings_(parts.settings),
      clock_(parts.clock),
      dateText_(parts.dateText),
      mainWindow_(parts.mainWindow),
      importer_(
          std::make_unique<TDefineDataForm>(parts.categories, parts.lockWait, &parts.mainWindow)),
      chooserFolder_(QFile::encodeName(QDir::homePath()).toStdString()) {
    importer_->OnSave = [this] { CreateFromImporter(); };
    ConnectDrops();
}

ImporterController::~ImporterController() = default;

// ---- Drops on the tree and the list

void ImporterController::ConnectDrops() {
    // Text and files dropped on the category tree.
    QObject::connect(
        &categories_, &CategoryTreeState::textDropped, &mainWindow_,
        [this](const std::string& path, const std::string& text) {
            RunWhenFree([this, path, text] { ZVTextTarget2Drop(path, false, text, {}); });
        });
    QObject::connect(
        &categories_, &CategoryTreeState::filesDropped, &mainWindow_,
        [this](const std::string& path, const std::vector<std::string>& names) {
            RunWhenFree([this, path, names] { ZVTextTarget2Drop(path, true, {}, names); });
        });

    // Files dropped on the document list.
    QObject::connect(&list_, &DocumentListState::filesDropped, &mainWindow_,
                     [this](const std::vector<std::string>& names) {
                         RunWhenFree([this, names] { ImportLocalFiles(names); });
                     });
}

void ImporterController::RunWhenFree(std::function<void()> step, int delayMs) {
    // Not inside the drop, which would hold the drag's source waiting, and never inside a
    // database operation whose progress let the drop in.
    QTimer::singleShot(delayMs, &mainWindow_, [this, step = std::move(step)] {
        if (list_.Open().Occupied()) {
            RunWhenFree(step, kBusyRetryMs);
            return;
        }
        platform::Guard(step);
    });
}

void ImporterController::ZVTextTarget2Drop(const std::string& categoryPath, bool files,
                                           const std::string& text,
                                           const std::vector<std::string>& fileNames) {
    if (categoryPath.empty()) {
        categoriesArea_.ListSelectedCategory();
    } else {
        categoriesArea_.ListExistingCategory(categoryPath);
    }
    if (files) {
        ImportLocalFiles(fileNames);
    } else {
        importer_->ShowBeside(text);
    }
}

// ---- New documents

std::optional<std::string> ImporterController::ListedSelectedCategory() {
    if (!categories_.HasSelection()) {
        ShowMessage(kNoCategory);
        return std::nullopt;
    }
    if (list_.ListedCategory() != categories_.Selected()) categoriesArea_.ListSelectedCategory();
    return categories_.Selected();
}

void ImporterController::StoreNewDocument(const std::string& categoryPath, const std::string& name,
                                          const std::string& text, bool show) {
    // The name found free is still free when the document is stored under it: the floater
    // cannot come in between.
    documents_.Locked([&] {
        documentsArea_.AddNewDocument(documents_.FreeName(categoryPath, name), text, show);
    });
}

void ImporterController::CreateFromImporter() {
    // Listed by the tree's own path of it, which the document is stored under.
    if (!categoriesArea_.ListExistingCategory(importer_->ChosenCategoryPath())) {
        ShowMessage(kNoCategory);
        return;
    }
    StoreNewDocument(categories_.SelectedPath(),
                     common::CleanName(importer_->description().text().toStdString(),
                                       common::NameKind::kDocument),
                     importer_->colormemo1().Text());
}

void ImporterController::ImportDocumentClick() {
    if (!categories_.HasSelection()) return;
    const std::vector<std::string> files = ChooseFiles();
    if (!files.empty()) ImportLocalFiles(files);
}

std::vector<std::string> ImporterController::ChooseFiles() {
    TFileChooserForm chooser(env_, &mainWindow_);
    std::vector<std::string> files = chooser.ChooseFiles(chooserFolder_);
    chooserFolder_ = chooser.Folder();
    return files;
}

void ImporterController::ImportLocalFiles(const std::vector<std::string>& fileNames) {
    documentsArea_.CheckToSaveUpdatedDocument();
    const std::optional<std::string> category = ListedSelectedCategory();
    if (!category) return;
    const std::string& path = *category;
    emit importingFiles();
    platform::WaitCursor wait;
    // Timers, a close of the window and further drops wait until the import is over.
    const common::BusyScope busy(&list_.Open().Busy());
    std::string notText;
    // Each file is stored once the next one has been read, and the last one shown: only the
    // document left open at the end goes into the editor, also when a file that cannot be
    // read ends the import.
    std::optional<common::ImportedFile> pending;
    auto storePending = [&](bool show) {
        if (!pending) return;
        const common::ImportedFile file = std::move(*pending);
        pending.reset();
        StoreNewDocument(path, file.name, file.text, show);
    };
    documents_.Locked([&] {
        common::FirstError error;
        error.Run([&] {
            const std::size_t count = fileNames.size();
            for (std::size_t i = 0; i < count; ++i) {
                emit statusChanged(LoadingText(i, count));
                // The window shows the text and keeps repainting; the user's input waits.
                platform::Application::ProcessMessages();
                std::optional<common::ImportedFile> file;
                try {
                    file = common::ReadImportedFile(env_, fileNames[i]);
                } catch (const common::ENotTextFile& e) {
                    if (!notText.empty()) notText += '\n';
                    notText += e.what();
                    continue;
                }
                if (!file) continue;
                storePending(false);
                pending = std::move(file);
            }
        });
        error.Run([&] { storePending(true); });
        error.Rethrow();
    });
    if (!notText.empty()) ShowMessage(notText);
}

void ImporterController::MergeSelectedClick() {
    documentsArea_.CheckToSaveUpdatedDocument();
    CombineContents(importer_->colormemo1());
    // OK stores the joined text as a new document before the dialog closes.
    importer_->ShowModal();
}

bool ImporterController::CombineContents(TextEditor& target) {
    emit enabledStateChanged();
    const std::optional<std::string> joined = CombinedSelectedTexts(
        documents_, list_, list_.ListedCategory().value_or(categories_.SelectedPath()));
    if (!joined) return false;
    target.Clear();
    target.SetText(*joined);
    return true;
}

void ImporterController::PasteNewDocumentPopClick() {
    PerformLoadFromClipboard();
}

void ImporterController::PerformLoadFromClipboard() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const std::string text = clipboard != nullptr ? clipboard->text().toStdString() : std::string();
    if (text.empty()) return;
    const common::ScopeExit enabled([this] { emit enabledStateChanged(); });
    documentsArea_.CheckToSaveUpdatedDocument();
    if (!categories_.HasSelection()) {
        ShowMessage(kNoCategory);
        return;
    }
    std::string name;
    if (settings_.AutoGenDocName) {
        name = kAutoCapture + dateText_.Format(common::FromQDateTime(clock_.Now()));
    } else {
        desktop::BringToFront(&mainWindow_);
        nameForm_.SetText("");
        name = nameForm_.Ask(platform::LoadQStr(52)).value_or(std::string());
    }
    if (name.empty()) return;
    const std::optional<std::string> category = ListedSelectedCategory();
    if (!category) return;
    StoreNewDocument(*category, name, text);
}
