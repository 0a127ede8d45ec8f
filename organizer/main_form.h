// The organizer's main window: the category tree, the document list of the selected
// category and the editor of the open document, with the files it reads when first shown
// and writes back when closed.
#pragma once

#include <QIcon>
#include <QMainWindow>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/date_time_text.h"
#include "common/document_repository.h"
#include "common/ini_file.h"
#include "fileio/database_lock.h"
#include "organizer/commands/command_table.h"
#include "organizer/documents/open_document.h"
#include "organizer/main_settings.h"
#include "organizer/organizer_context.h"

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
class TemplatesController;
class ClipboardController;
class DocumentsController;
class CategoriesController;
class SearchController;
class HotKeysController;
class TrayController;
class NormalBounds;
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

    // ---- Start-up and shut-down
    void FormCreate();
    // Runs once, when the window is first shown: reads every file and opens the database.
    void FormShow();
    bool FormCloseQuery() { return true; }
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

    // ---- Documents
    bool RecordExists(const std::string& key);
    void Add_UpdateToDB(const std::string& categoryPath, int row);
    void MoveDocumentToDB();
    void CheckToSaveUpdatedDocument();
    void LoadDocumentFromList();
    void FillMemo(const std::string& text);
    void AppDeactivate();
    void TreeView1aClick();
    void AddToList(const common::DocumentListing& listing);
    void PerformListViewSort();
    void PZListViewClick();
    void SaveBtnClick();
    // Documents: sorting, the document commands and the list's keys.
    int PZListViewCompareItems(const QTreeWidgetItem& a, const QTreeWidgetItem& b,
                               int column) const;
    void PZListViewHeaderClick(int column);
    // The free name for a new document in the selected category: the name itself, else the
    // name followed by " 1", " 2", ... Names are shortened so that the key keeps its number;
    // throws EDocumentNameNoRoom when the category path leaves no room for a name.
    void ReturnValidDocumentName(const std::string& name, std::string& result);
    void NewDocumentClick();
    // A row for a new document of the listed category, selected, opened with text and stored.
    void AddNewDocument(const std::string& name, const std::string& text);
    void RenameDocumentClick();
    void DeleteDocumentClick();
    void DeleteActualDocument(const std::string& key, bool quiet);
    // A key pressed in the document list; true when it ran a command.
    bool PZListViewKeyDown(int key);
    void SaveDocumentClick();
    // Writes the editor's text to a file, as Save Document As does.
    void SaveDocumentAs(const std::string& fileName);
    TDocNameForm& DocNameForm() { return *docNameForm_; }
    bool KeptOnTop() const;

    // ---- Categories
    // The "_"-joined path of a tree item.
    std::string GetCategoryPath(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* SelectedCategory() const;
    QTreeWidgetItem* FindCategory(const std::string& path);
    void BuildTree();

    // ---- Reminders
    void LoadReminderList();
    void ReminderAlarm1Click();
    void Timer1Timer();

    // ---- Links
    void FillURLList(int kind);
    void AddURLsToMenu();
    void AddLinkToDb(const std::string& link, const std::string& description);
    void LaunchURL(const std::string& text);

    // ---- Commands, hot keys and tray
    void SetCaptionsAndHints();
    void CheckEnabled();
    // The commands: each one's action, and the menus that place them.
    CommandTable& Commands() { return *commands_; }
    void ShowHints1Click();
    void AlwaysOnTop1Click();
    void SetUpHotKey(bool alt, bool ctrl, bool shift, const std::string& key, int id);
    void UnregisterHotKey(int id);
    void TrayIconDblClick();
    // Commands, hot keys and tray: the handlers behind the menus, pop-up menus, tool buttons,
    // hot keys and the tray icon, and those of other areas that these run.
    void SendToTrayClick();
    void TrayIconClick();
    // A global hot key was pressed.
    void WMHotKey(int id);
    void About1Click();
    // Links, importer, editor, templates, editing commands, options, whois, mail
    void AddToURLClick();
    void ImportDocumentClick();
    void MergeSelectedClick();
    void PasteNewDocumentPopClick();
    void PerformLoadFromClipboard();
    bool CombineContents(MemoEdit& target);
    void BoldBtnClick();
    void ItalicBtnClick();
    void UnderlineBtnClick();
    void HighlightBtnClick();
    void AltFontBtnClick();
    void ClearBookmarks1Click();
    void MakeTemplateFieldClick();
    void InsertHotlinktoFilePopClick();
    void UndoClick();
    void RedoClick();
    void CutCopyPasteDelete(int tag);
    void InsertDateClick(int tag);
    void FindClick();
    void FindNextClick();
    void Replace1Click();
    void SpellCheckClick();
    void PrintBtnClick();
    void Options1Click();
    void ImportWhoisClick();
    void Dialnumber(const std::string& text);
    void MAPIEMailtoClick();
    void EmailDocPopClick();
    bool IsMapiAvailable();

    // ---- Editor
    void GutterBtnClick();
    void RefreshEditorState();
    void SetHotKeysForMemo();
    // The editor area, which the dialling and template areas hook into.
    EditorController& Editor();

    // ---- Categories, reminders and search
    const OrganizerContext& Context() const { return context_; }
    // The open document and the busy count of the database operations.
    OpenDocument& Open() { return open_; }
    void NewBaseCategoryClick();
    void NewSubCategoryClick();
    void AddACategory(bool base);
    void DeleteCategoryClick();
    void DeleteLimb();
    void RenameCategoryClick();
    // Keys in the in-place rename edit: Enter renames, Esc gives up.
    void CatRenameEditKeyDown(int key);
    // True when a typed character is dropped: "_" and "\" would split the path.
    bool CatRenameEditKeyPress(const QString& typed);
    void CatRenameEditExit();
    void PerformRenameCategory(const std::string& newName);
    void RebuildCategories1Click();
    void NewCategoryDropBtnClick();
    void CategoryPopupPopup();
    // Del deletes the selected category, Right and Left expand and collapse it.
    void TreeView1aKeyDown(int key);
    // A drag of the selected rows: PZListViewMouseMove starts it (BeginDocumentDrag sets its
    // state), the tree takes it over a category, PZListViewEndDrag moves the rows.
    void PZListViewMouseMove();
    void BeginDocumentDrag();
    bool TreeView1aDragOver(QTreeWidgetItem* target);
    void TreeView1aDragDrop(QTreeWidgetItem* target);
    void PZListViewEndDrag();
    void MoveDocument(const std::string& sourcePath, const std::string& targetPath,
                      const std::string& name);
    void SetReminderClick();
    void ClearReminderClick();
    void ModifyReminderList();
    int FindIndexOf(const std::string& key) const;
    const std::vector<std::string>& Reminders() const;
    TReminderForm& ReminderDialog() { return *ReminderForm; }
    TAlarmForm& AlarmDialog() { return *AlarmForm; }
    // The power-search window that s1Click shows; the program makes it beside this one.
    void SetSearchForm(TESearchForm* form);
    void s1Click();
    // Lists the category of a search hit and opens the hit.
    void ShowSearchHit(const std::string& categoryPath, const std::string& name);

  protected:
    void showEvent(QShowEvent* event) override;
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
    int SelectedRowCount() const;
    void CreateOptionsArea();
    void ApplyKeepOnTop();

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
    // How this program locks corrim.db and links.db; before every user of it.
    fileio::DatabaseLocks locks_;
    common::DocumentRepository documents_;
    std::unique_ptr<LinksController> links_;
    std::unique_ptr<ImporterController> importer_;
    std::unique_ptr<EditingArea> editing_;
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
    // The tree file could not be read at start: the tree holds only part of it, which must
    // not replace the file at close.
    bool treeFileUnreadable_ = false;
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

    // Commands, hot keys and tray
    void CreateTrayIcon();
    // The command table, bound to the areas, and where menus and buttons place it.
    void CreateCommands();
    std::vector<CommandRow> CommandRows();
    std::vector<MenuLayout> MenuLayouts();
    std::vector<ButtonPlace> ButtonPlaces();
    void CreateHotKeysArea();
    std::unique_ptr<HotKeysController> hotKeys_;
    std::unique_ptr<CommandTable> commands_;
};
