// The main window's life: creation, the first showing (where every file is read and the
// database opened or made) and closing (where everything is written back).
#include "organizer/window/main_form.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLoggingCategory>
#include <QShowEvent>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

#include "common/scope_exit.h"
#include "common/text_decoding.h"
#include "desktop/ktop.h"
#include "desktop/private_folder.h"
#include "fileio/replace_file.h"
#include "organizer/active_control_tracker.h"
#include "organizer/categories/categories_controller.h"
#include "organizer/categories/category_tree_view.h"
#include "organizer/category_tree_state.h"
#include "organizer/commands/hot_keys_controller.h"
#include "organizer/commands/tray_controller.h"
#include "organizer/documents/doc_name_form.h"
#include "organizer/documents/document_list_model.h"
#include "organizer/documents/document_list_state.h"
#include "organizer/documents/documents_controller.h"
#include "organizer/editor_pane/editor_controller.h"
#include "organizer/files_chooser.h"
#include "organizer/importer/importer_controller.h"
#include "organizer/links/links_controller.h"
#include "organizer/mail/mail_controller.h"
#include "organizer/network/organizer_network.h"
#include "organizer/normal_bounds.h"
#include "organizer/options/options_controller.h"
#include "organizer/reminders/reminders_controller.h"
#include "organizer/search/search_controller.h"
#include "organizer/templates/templates_controller.h"
#include "organizer/text_commands/clipboard_controller.h"
#include "organizer/text_commands/editing_area.h"
#include "organizer/whois/whois_controller.h"
#include "platform/application.h"
#include "platform/bitmaps.h"
#include "store/category_tree.h"
#include "store/qdb.h"
#include "ui_main_form.h"

// The status texts, for whoever follows a run (QT_LOGGING_RULES="corrim.status.debug=true").
Q_LOGGING_CATEGORY(lcStatus, "corrim.status", QtInfoMsg)

namespace {

constexpr const char* kCaption = "Corrim Vesk Organizer";
constexpr const char* kDefaultDocument = "Default Document.";
constexpr const char* kQuitWithoutSaving =
    "The changes could not be saved. Quit without saving them?";
constexpr const char* kQuitLosingText =
    "The editor holds text that belongs to no document and is not stored. Quit without it?";

std::string WithExtension(const std::string& path, const char* extension) {
    std::size_t slash = path.rfind('/');
    std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return path + extension;
    }
    return path.substr(0, dot) + extension;
}

}  // namespace

TForm1::TForm1(OrganizerContext context, QWidget* parent)
    : QMainWindow(parent),
      context_(std::move(context)),
      ui(std::make_unique<Ui::TForm1>()),
      settingsFile_(context_.settingsFile, *context_.fileEnv),
      dateText_(context_.locale),
      lockWait_([this] { return statusPanel1_ != nullptr ? statusPanel1_->text() : QString(); },
                [this](const QString& text) {
                    if (statusPanel1_ != nullptr) statusPanel1_->setText(text);
                }),
      locks_(
          *context_.fileEnv,
          [this] {
              return context_.lockFolder.empty() ? desktop::MeetingFolderOfUser()
                                                 : context_.lockFolder;
          },
          [](const std::string& text) { platform::InformLater(text); }, context_.lockWait),
      documents_([this] { return NewDatabase(); }, &open_.Busy(), locks_),
      linkRepository_([this] { return NewDatabase(); }, &open_.Busy(), locks_,
                      context_.dataFolder + "links.db") {
    ui->setupUi(this);
    locks_.SetWaiting(lockWait_.Hooks());
    // The tree pane and the upper pane keep their size when the window is resized, so the
    // stored splitter positions mean the same at every window size.
    ui->CategorySplitter->setStretchFactor(0, 0);
    ui->CategorySplitter->setStretchFactor(1, 1);
    ui->DocumentSplitter->setStretchFactor(0, 0);
    ui->DocumentSplitter->setStretchFactor(1, 1);
    // Every column keeps the width it is given, the last one included.
    ui->PZListView->header()->setStretchLastSection(false);
    ui->PZListView->header()->setMinimumSectionSize(16);
    ui->PZListView->setSortingEnabled(false);
    // The state goes after the list's view, and the model (its child) after the state.
    listModel_ = new DocumentListModel(dateText_);
    listState_ = new DocumentListState(*listModel_, open_, this);
    listModel_->setParent(listState_);
    ui->PZListView->setModel(listModel_);
    QItemSelectionModel* own = ui->PZListView->selectionModel();
    ui->PZListView->setSelectionModel(&listState_->Selection());
    delete own;
    categoryState_ = new CategoryTreeState(*ui->TreeView1->model(), this);
    normalBounds_ = new NormalBounds(*this);
    CreateStatusPanels();
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(60000);
    CreateTrayIcon();
    CreateCommands();
    CreateHotKeysArea();
    setWindowIcon(platform::ApplicationIcon());
    ConnectHandlers();
    activeControl_ = new ActiveControlTracker(*this);
    CreateDocumentsArea();
    CreateCategoriesArea();
    CreateImporterArea();
    CreateSearchArea();
    CreateRemindersArea();
    CreateLinksArea();
    CreateEditingArea();
    CreateEditorArea();
    CreateTemplatesAndClipboard();
    CreateOptionsArea();
    CreateNetworkAreas();
    FormCreate();
}

TForm1::~TForm1() = default;

std::string TForm1::TreeFilePath() const {
    return WithExtension(DataBasePath, ".tre");
}

std::string TForm1::URLListFilePath() const {
    return WithExtension(DataBasePath, ".key");
}

QString TForm1::StatusText() const {
    return statusPanel1_->text();
}

void TForm1::SetStatus(const std::string& text) {
    statusPanel1_->setText(common::TextFromBytes(text));
    qCDebug(lcStatus).noquote().nospace() << "status: " << common::TextFromBytes(text);
}

std::unique_ptr<store::TQDB> TForm1::NewDatabase() const {
    auto db = std::make_unique<store::TQDB>(*context_.fileEnv);
    db->ProcessMessages = platform::Application::ProcessMessagesHook();
    db->OnCloseError = [](const std::exception& error) {
        std::string message = error.what();
        if (platform::Application* app = platform::Application::Instance()) {
            app->ShowException(std::make_exception_ptr(std::runtime_error(message)));
        }
    };
    return db;
}

std::string TForm1::NowText() const {
    return dateText_.Format(common::FromQDateTime(context_.clock->Now()));
}

void TForm1::FormCreate() {
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive)
                    platform::Guard([this] { documentsArea_->AppDeactivate(); });
            });
    reminders_->Clear();
    tray_->Icon().setToolTip(kCaption);
    setWindowTitle(kCaption);
    ProgramDir = context_.programDir;
    folderIcon_ = QIcon(platform::LoadBitmap(platform::kFolderBitmap));
    DocumentImages.clear();
    for (const QPixmap& picture : platform::LoadDocumentImages())
        DocumentImages.emplace_back(picture);
    // Hints start switched off; the first showing switches them on when the settings say so.
    if (platform::Application* app = platform::Application::Instance()) app->SetShowHints(false);
}

void TForm1::FormShow() {
    open_.loading = false;
    open_.saving = false;
    SetCaptionsAndHints();
    for (int i = 0; i < ui->Notebook1->count(); ++i) {
        if (ui->Notebook1->widget(i)->objectName().compare("memo", Qt::CaseInsensitive) == 0) {
            ui->Notebook1->setCurrentIndex(i);
        }
    }
    links_->Clear();
    LoadSettings();
    const std::string settingsFailure = mainSettings_.unreadable;
    if (!settingsFailure.empty()) platform::ErrorLater(settingsFailure);
    // The reminders, the tree rebuilt from the keys where needed, and the listing of the last
    // category with its first document are all read in one opening of the database. A
    // database that cannot be read is reported once the rest of the window is set up: the hot
    // keys and switches work all the same.
    std::exception_ptr databaseError;
    try {
        documents_.InOneOpening([this] {
            OpenDataBase(context_.dataFolder + "corrim.db");

            const std::string last = mainSettings_.LastCategoryName;
            QTreeWidgetItem* found = nullptr;
            if (!last.empty()) {
                found = categoriesArea_->FindCategory(last);
            } else if (ui->TreeView1->topLevelItemCount() > 0) {
                found = ui->TreeView1->topLevelItem(0);
            }
            if (found != nullptr) ui->TreeView1->setCurrentItem(found);
            if (categoriesArea_->SelectedCategory() != nullptr) documentsArea_->TreeView1aClick();
        });
    } catch (...) {
        databaseError = std::current_exception();
    }

    if (mainSettings_.ShowHints) {
        try {
            ShowHints1Click();
        } catch (const common::EIniFileError& e) {
            // A settings file that cannot be read cannot be written either: said once.
            if (settingsFailure.empty()) platform::ErrorLater(e.what());
        }
    }
    if (mainSettings_.AlwaysOnTop) AlwaysOnTop1Click();
    SetHotKeysForMemo();
    hotKeys_->SetUpHotKey(mainSettings_.ALT, mainSettings_.CTRL, mainSettings_.SHIFT,
                          mainSettings_.KEY, 1);
    hotKeys_->SetUpHotKey(mainSettings_.NewDocALT, mainSettings_.NewDocCTRL,
                          mainSettings_.NewDocSHIFT, mainSettings_.NewDocKEY, 2);
    // Whatever the start could read: without a document open, the editor takes no typing.
    CheckEnabled();
    if (databaseError) std::rethrow_exception(databaseError);
}

void TForm1::OpenDataBase(const std::string& name) {
    DataBasePath = name;
    documents_.SetFileName(name);
    fileio::FileEnv& env = *context_.fileEnv;
    using From = CategoriesController::StartedFrom;
    if (categoriesArea_->StartUp(env, TreeFilePath(), DataBasePath) == From::kFirstRun) {
        documentsArea_->StoreFirstDocument(kDefaultDocument);
    } else {
        reminders_->Load();
    }
    links_->StartUp(env, URLListFilePath());
}

void TForm1::Exit1Click() {
    close();
}

bool TForm1::FormClose() {
    // Every attempt writes everything again, the open document first: the user may have
    // edited it since an attempt that failed. The one-time steps follow only once every
    // write has succeeded, so a later attempt still finds what it writes.
    std::exception_ptr failure;
    try {
        documentsArea_->CheckToSaveUpdatedDocument();
        if (!DataBasePath.empty() && !categoriesArea_->TreeFileUnreadable()) {
            store::SaveTreeToFile(*context_.fileEnv, TreeFilePath(), CategoryNodes(*ui->TreeView1));
        }
        if (!DataBasePath.empty()) {
            fileio::ReplaceFile(*context_.fileEnv, URLListFilePath(), links_->URLListFileText());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) ReleaseForClose();
    // Written before the failure is shown: the box may stay up for long, and the program may
    // be ended meanwhile.
    std::exception_ptr settingsFailure;
    try {
        SaveSettings();
    } catch (...) {
        settingsFailure = std::current_exception();
    }
    // One close, one box: with both failures in it when both writes failed.
    std::exception_ptr shown = failure ? failure : settingsFailure;
    if (failure && settingsFailure) {
        shown = std::make_exception_ptr(std::runtime_error(platform::MessageOf(failure) + "\n" +
                                                           platform::MessageOf(settingsFailure)));
    }
    if (shown) {
        if (platform::Application* app = platform::Application::Instance()) {
            app->ShowException(shown);
        }
    }
    return !failure;
}

void TForm1::ReleaseForClose() {
    platform::Guard([this] {
        reminders_->Clear();
        DocumentImages.clear();
        links_->Clear();
        hotKeys_->UnregisterHotKey(1);
        hotKeys_->UnregisterHotKey(2);
    });
    // Nothing reaches the database after this.
    platform::Guard([this] { documents_.SetFileName(""); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // Closing the window again (the close box, Alt+F4) while its close runs (in a wait for
    // the other program's hold of the database, or behind its box) gives that wait up and is
    // answered by the close that runs: Qt would not enter the close twice, but would take the
    // window off the screen even when that close fails.
    if (closing_ && event->type() == QEvent::Close && watched == windowHandle()) {
        lockWait_.Cancel();
        event->ignore();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (shown_ || event->spontaneous()) return;
    shown_ = true;
    listState_->SetWindowRunning(!closed_ && !closing_);
    if (QWindow* window = windowHandle()) window->installEventFilter(this);
    showing_ = true;
    platform::Guard([this] { FormShow(); });
    showing_ = false;
    // A close that came before the window was up (a signal during the splash, or during a
    // box that the first showing put up) is carried out now that there is a window to close.
    if (closeWhenShown_) {
        closeWhenShown_ = false;
        QTimer::singleShot(0, this, [this] { close(); });
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (closed_) {
        event->accept();
        return;
    }
    if (closing_) {
        // Came from inside the close itself (its wait or its box): the close that runs
        // answers it. A wait for the other program's hold of the database gives up.
        event->ignore();
        lockWait_.Cancel();
        return;
    }
    if (!shown_ || showing_) {
        // Nothing has been read yet, or not all: closing now would write back what the
        // window does not hold.
        event->ignore();
        closeWhenShown_ = true;
        return;
    }
    if (open_.Occupied()) {
        // A whois query gives up at once: the user wants to leave, not to wait for a server,
        // nor for the other program's hold of the database.
        if (whois_ != nullptr) whois_->Cancel();
        lockWait_.Cancel();
        // Arrived from inside a database operation (its progress lets events through): the
        // close runs once the operation has ended, never in the middle of it.
        event->ignore();
        if (!closePending_) {
            closePending_ = true;
            auto later = [this] {
                QTimer::singleShot(0, this, [this] {
                    closePending_ = false;
                    close();
                });
            };
            if (open_.Busy().Busy()) {
                open_.Busy().WhenIdle(later);
            } else {
                later();
            }
        }
        return;
    }
    closing_ = true;
    listState_->SetWindowRunning(false);
    const common::ScopeExit closingEnds([this] {
        closing_ = false;
        listState_->SetWindowRunning(shown_ && !closed_);
    });
    platform::Application* app = platform::Application::Instance();
    // Text typed where no document takes it would go with the program: the user decides.
    if (documentsArea_->HoldsUnstoredText() && app != nullptr &&
        app->messages().AskDefaultNo(platform::BoxKind::kWarning, kQuitLosingText) !=
            platform::Answer::kYes) {
        event->ignore();
        app->CloseRefused();
        return;
    }
    if (!FormClose()) {
        // The user must always be able to leave: when the writes fail again, they may quit
        // without them; No keeps the window and what it holds.
        const bool again = closeFailed_;
        closeFailed_ = true;
        if (!again || app == nullptr ||
            app->messages().AskDefaultNo(platform::BoxKind::kWarning, kQuitWithoutSaving) !=
                platform::Answer::kYes) {
            event->ignore();
            // Answered: the program stays, and a further signal asks again.
            if (app != nullptr) app->CloseRefused();
            return;
        }
        ReleaseForClose();
    }
    closeFailed_ = false;
    closed_ = true;
    tray_->Icon().hide();
    event->accept();
    if (context_.onClosed) context_.onClosed();
}
