// The organizer's main window: the category tree, the document list of the selected
// category and the editor of the open document, with the files it reads when first shown
// and writes back when closed.
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/date_time_text.h"
#include "common/document_repository.h"
#include "common/ini_file.h"
#include "common/link_repository.h"
#include "fileio/database_lock.h"
#include "organizer/commands/command_table.h"
#include "organizer/documents/open_document.h"
#include "organizer/main_settings.h"
#include "organizer/organizer_context.h"
#include "platform/lock_wait.h"

class QLabel;
class TDocNameForm;
class QMenu;
class QTimer;
class QTreeWidgetItem;
class TAlarmForm;
class TESearchForm;
class TReminderForm;
class RemindersController;
class LinksController;
class ImporterController;
class MemoEdit;
struct EditingArea;
class EditorController;
class FileChooserDialog;
class TemplatesController;
class ClipboardController;
class DocumentsController;
class DocumentListModel;
class CategoryTreeState;
class DocumentListState;
class CategoriesController;
class SearchController;
class HotKeysController;
class TrayController;
class NormalBounds;
class ActiveControlTracker;
class OptionsController;
class OrganizerNetwork;
class WhoisController;
class MailController;

namespace Ui {
class TForm1;
}
namespace store {
class TQDB;
}
namespace desktop {
class TKTop;
}

class TForm1 : public QMainWindow {
    Q_OBJECT

  public:
    explicit TForm1(OrganizerContext context, QWidget* parent = nullptr);
    ~TForm1() override;

    MainSettings& Settings() { return mainSettings_; }
    const std::string& DataBaseFile() const { return DataBasePath; }
    // corrim.db's documents and categories, which every area reaches through this.
    common::DocumentRepository& Documents() { return documents_; }
    fileio::DatabaseLocks& Locks() { return locks_; }
    std::string TreeFilePath() const;
    std::string URLListFilePath() const;
    // The text of the status panel that carries the status texts.
    QString StatusText() const;
    // The wait for the other program's hold of a database, which Esc and the close give up.
    platform::LockWait& LockWaiting() { return lockWait_; }

    // ---- Start-up and shut-down
    void FormCreate();
    // Runs once, when the window is first shown: reads every file and opens the database.
    void FormShow();
    // Saves and writes everything back; false when a write failed (the window then stays
    // open, and a later close writes everything again). The settings are written last in
    // every case.
    bool FormClose();
    void OpenDataBase(const std::string& name);
    void Exit1Click();

    // ---- Settings
    void LoadSettings();
    void SaveSettings();
    // The width a list column takes when the settings hold none.
    int DefaultColumnWidth(int column) const;

    TDocNameForm& DocNameForm() { return *docNameForm_; }
    bool KeptOnTop() const;

    // ---- Commands and switches
    void SetCaptionsAndHints();
    // Enables the commands, the editor and its tool bar by what is selected.
    void CheckEnabled();
    // The control the user works in: the focused one, or while the menu bar holds the focus
    // (opened by its keys), the one it came from.
    QWidget* ActiveControl() const;
    // The commands: each one's action, and the menus that place them.
    CommandTable& Commands() { return *commands_; }
    void ShowHints1Click();
    void AlwaysOnTop1Click();
    void ReminderAlarm1Click();
    void About1Click();
    void SetHotKeysForMemo();

    // ---- The areas of the window, which carry out its commands
    const OrganizerContext& Context() const { return context_; }
    // The open document and the busy count of the database operations.
    OpenDocument& Open() { return open_; }
    // The document list's rows, selection and listed category, which the areas share.
    DocumentListState& ListState() { return *listState_; }
    // The categories of the tree and the selected one, which the areas share.
    CategoryTreeState& CategoryState() { return *categoryState_; }
    CategoriesController& CategoriesArea() { return *categoriesArea_; }
    DocumentsController& DocumentsArea() { return *documentsArea_; }
    ClipboardController& ClipboardArea() { return *clipboard_; }
    ImporterController& ImporterArea() { return *importer_; }
    LinksController& LinksArea() { return *links_; }
    RemindersController& RemindersArea() { return *reminders_; }
    SearchController& SearchArea() { return *search_; }
    TemplatesController& TemplatesArea() { return *templates_; }
    WhoisController& WhoisArea() { return *whois_; }
    HotKeysController& HotKeysArea() { return *hotKeys_; }

  protected:
    void showEvent(QShowEvent* event) override;
    // Sees the window system's close requests, which Qt drops while a close runs.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void CreateStatusPanels();
    void ConnectHandlers();
    std::unique_ptr<store::TQDB> NewDatabase() const;
    std::string NowText() const;
    void SetStatus(const std::string& text);
    void ApplyWindowBounds(bool maximized, QRect bounds);
    // What a close frees once everything is written, or once the user quits without it.
    void ReleaseForClose();
    void CreateCategoriesArea();
    void CreateSearchArea();
    void CreateRemindersArea();
    void CreateLinksArea();
    void CreateImporterArea();
    void CreateEditingArea();
    void CreateEditorArea();
    // Templates and the clipboard commands, with the editor's key and edit checks.
    void CreateTemplatesAndClipboard();
    void CreateDocumentsArea();
    void CreateOptionsArea();
    void ApplyKeepOnTop();
    // The control the clipboard commands act on (a child of the window).
    ActiveControlTracker* activeControl_ = nullptr;

    OrganizerContext context_;
    std::unique_ptr<Ui::TForm1> ui;
    common::IniFile settingsFile_;
    common::DateTimeTextFormat dateText_;
    MainSettings mainSettings_;

    // The files and lists of a run.
    std::string ProgramDir;
    std::string DataBasePath;
    std::vector<QIcon> DocumentImages;
    QIcon folderIcon_;
    OpenDocument open_;
    // Made after the window's widgets, so that the list's view goes before them; the model is
    // the state's child.
    DocumentListModel* listModel_ = nullptr;
    DocumentListState* listState_ = nullptr;
    CategoryTreeState* categoryState_ = nullptr;
    // What the window does while a lock is waited for; before the locks that use it.
    platform::LockWait lockWait_;
    // How this program locks corrim.db and links.db; before every user of it.
    fileio::DatabaseLocks locks_;
    common::DocumentRepository documents_;
    // links.db, for the link list, the options' lists and the e-mail dialog.
    common::LinkRepository linkRepository_;
    std::unique_ptr<LinksController> links_;
    std::unique_ptr<ImporterController> importer_;
    std::unique_ptr<EditingArea> editing_;
    // Asks for the files of "Insert Hot Link to File"; outlives the editor area.
    std::unique_ptr<FileChooserDialog> fileLinkChooser_;
    std::unique_ptr<EditorController> editor_;
    std::unique_ptr<TemplatesController> templates_;
    std::unique_ptr<ClipboardController> clipboard_;
    std::unique_ptr<DocumentsController> documentsArea_;
    std::unique_ptr<CategoriesController> categoriesArea_;
    std::unique_ptr<SearchController> search_;
    std::unique_ptr<OptionsController> options_;

    std::unique_ptr<TrayController> tray_;
    // Owned by the window as its child.
    NormalBounds* normalBounds_ = nullptr;
    QTimer* Timer1 = nullptr;
    QLabel* statusPanel0_ = nullptr;
    QLabel* statusPanel1_ = nullptr;

    // Reminders
    TReminderForm* ReminderForm = nullptr;
    TAlarmForm* AlarmForm = nullptr;
    std::unique_ptr<RemindersController> reminders_;

    void CreateNetworkAreas();
    std::unique_ptr<OrganizerNetwork> network_;
    std::unique_ptr<WhoisController> whois_;
    std::unique_ptr<MailController> mail_;

    bool shown_ = false;
    // The first showing is reading the files; a close meanwhile waits for its end.
    bool showing_ = false;
    bool closeWhenShown_ = false;
    // The name dialog that documents and categories share, and the keep-on-top switch of the
    // window.
    TDocNameForm* docNameForm_ = nullptr;
    std::unique_ptr<desktop::TKTop> KeepOnTop;
    // A close that came while the database was busy, carried out once it is not.
    bool closePending_ = false;
    bool keepOnTopQueued_ = false;
    // The last close failed to write: a further one that fails asks to quit without saving.
    bool closeFailed_ = false;
    bool closed_ = false;
    // A close is being carried out: a further one (from its wait or its box) is not entered.
    bool closing_ = false;

    // Commands, hot keys and tray
    void CreateTrayIcon();
    // The command table, bound to the areas, and where menus and buttons place it.
    void CreateCommands();
    // The areas' rows and the window's own, joined.
    std::vector<CommandRow> CommandRows();
    std::vector<CommandRow> WindowCommands();
    std::vector<MenuLayout> MenuLayouts();
    std::vector<ButtonPlace> ButtonPlaces();
    void CreateHotKeysArea();
    std::unique_ptr<HotKeysController> hotKeys_;
    std::unique_ptr<CommandTable> commands_;
};
