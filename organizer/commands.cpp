// Commands of the main window: the pop-up menus and status panels made in code, the
// captions and hints, which commands are enabled, the switches, hot keys and the tray.
#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

#include "common/ini_file.h"
#include "desktop/ktop.h"
#include "organizer/main_form.h"
#include "platform/application.h"
#include "platform/string_table.h"
#include "ui_main_form.h"

namespace {

// The owner deletes the menu. The object name is what findChild looks for, so it has to match the
// strings used there.
QMenu* NewMenu(QWidget* owner, const char* name) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(name);
    return menu;
}

// An "&" in the text marks the next letter as the keyboard mnemonic. The new action is a child of
// the menu, which lets ConnectHandlers find it by name under that menu.
QAction* AddItem(QMenu* menu, const char* name, const char* text) {
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setObjectName(name);
    return action;
}

QMenu* AddSubmenu(QMenu* menu, const char* name, const char* text) {
    QMenu* sub = menu->addMenu(QString::fromUtf8(text));
    sub->setObjectName(name);
    return sub;
}

}  // namespace

void TForm1::CreateStatusPanels() {
    statusPanel0_ = new QLabel(" ", ui->StatusBar);
    statusPanel0_->setObjectName("StatusPanel0");
    statusPanel0_->setFixedWidth(75);
    statusPanel1_ = new QLabel(ui->StatusBar);
    statusPanel1_->setObjectName("StatusPanel1");
    ui->StatusBar->addWidget(statusPanel0_);
    // The stretch of 1 gives this panel the width left over by the fixed 75 pixels of the first.
    ui->StatusBar->addWidget(statusPanel1_, 1);
}

// Has to run before ConnectHandlers, which uses these menus and looks up two tray items by name.
// The menus are only built here; apart from those two items and the pop-up requests,
// ConnectHandlers connects nothing to them.
void TForm1::CreatePopupMenus() {
    DocumentPopup = NewMenu(this, "DocumentPopup");
    AddItem(DocumentPopup, "NewDocumentPop", "&New Document...");
    AddItem(DocumentPopup, "SaveDocumentPop", "Save Document As...");
    AddItem(DocumentPopup, "ImportDocumentPop", "Import Document...");
    AddItem(DocumentPopup, "RenameDocumentPop", "Rename Document...");
    AddItem(DocumentPopup, "DeleteDocumentPop", "Delete Document...");
    AddItem(DocumentPopup, "MergeSelectedPop", "Merge Selected...");
    DocumentPopup->addSeparator();
    QMenu* sendTo = AddSubmenu(DocumentPopup, "SendToPop", "Send to");
    AddItem(sendTo, "MAPIEMailtoPop", "MAPI &E-mail to...");
    AddItem(sendTo, "EmailDocPop", "Internal E-Mail to...");
    AddItem(DocumentPopup, "SetReminderPop", "Set Reminder...");
    AddItem(DocumentPopup, "ClearReminderPop", "Clear Reminder");
    DocumentPopup->addSeparator();
    AddItem(DocumentPopup, "ImportWhoisPop", "Import Whois...");

    CategoryPopup = NewMenu(this, "CategoryPopup");
    AddItem(CategoryPopup, "NewBaseCategoryPop", "New Base Category...");
    AddItem(CategoryPopup, "NewSubCategoryPop", "New SubCategory...");
    CategoryPopup->addSeparator();
    AddItem(CategoryPopup, "NewDocumentCatPop", "New Document...");
    AddItem(CategoryPopup, "ImportDocumentCatPop", "Import Document...");
    AddSubmenu(CategoryPopup, "InsertTemplatePop", "Insert Template");
    CategoryPopup->addSeparator();
    AddItem(CategoryPopup, "DeleteCategoryPop", "Delete Category...");
    AddItem(CategoryPopup, "RenameCategoryPop", "Rename Category...");

    MemoPopup = NewMenu(this, "MemoPopup");
    AddItem(MemoPopup, "AddToURLPop", "Add To URL List");
    const char* clipboardItems[][2] = {{"CutPop", "Cut"},
                                       {"CopyPop", "Copy"},
                                       {"PastePop", "Paste"},
                                       {"DeletePop", "Delete"},
                                       {"SelectAllPop", "Select All"}};
    // The tags follow the order of the table: Cut 1, Copy 2, Paste 3, Delete 4, Select All 5.
    // Moving a row therefore changes the number its action carries.
    int tag = 1;
    for (const auto& item : clipboardItems) {
        AddItem(MemoPopup, item[0], item[1])->setData(tag++);
    }
    MemoPopup->addSeparator();
    AddItem(MemoPopup, "MakeTemplateFieldPop", "Make Template Field");
    MemoPopup->addSeparator();
    AddItem(MemoPopup, "SpellCheckPop", "Spell Check");
    AddItem(MemoPopup, "FindPop", "Find...");
    MemoPopup->addSeparator();
    AddItem(MemoPopup, "InsertHotlinktoFilePop", "Insert Hot Link to File...");
    // This numbering starts again at 1, so Insert Date and Cut carry the same data. The data alone
    // does not tell the items of this menu apart.
    AddItem(MemoPopup, "InsertDatePop", "Insert Date")->setData(1);
    AddItem(MemoPopup, "InsertTimePop", "Insert Time")->setData(2);
    AddItem(MemoPopup, "InsertDateTimePop", "Insert Date/Time")->setData(3);

    NewCatPopup = NewMenu(this, "NewCatPopup");
    AddItem(NewCatPopup, "NewBaseCategoryDrop", "New Base Category...");
    AddItem(NewCatPopup, "NewSubCategoryDrop", "New SubCategory...");

    TrayPopup = NewMenu(this, "TrayPopup");
    // The submenu is made empty, and the member keeps it within reach for adding entries.
    URLListMenu = AddSubmenu(TrayPopup, "URLListPop", "URL List");
    AddItem(TrayPopup, "RestorePop", "Restore");
    AddItem(TrayPopup, "PasteNewDocumentPop", "Paste New Document...");
    AddItem(TrayPopup, "ExitPop", "Exit");

    GutterPop = NewMenu(this, "GutterPop");
    AddItem(GutterPop, "ClearBookmarksPop", "Clear Bookmarks");
}

// Needs the pop-up menus, Timer1 and TrayIcon to exist already, since it connects their signals.
void TForm1::ConnectHandlers() {
    // Turns a member function into a slot that runs it inside platform::Guard. The returned lambda
    // takes no arguments, so it fits signals that carry some, such as triggered(bool) or
    // itemClicked. It holds the handler pointer by value and so stays valid after this function
    // returns.
    auto guarded = [this](void (TForm1::*handler)()) {
        return [this, handler] { platform::Guard([this, handler] { (this->*handler)(); }); };
    };
    connect(ui->Exit1, &QAction::triggered, this, guarded(&TForm1::Exit1Click));
    // The lookup goes by object name; if the item were renamed, findChild would give null and
    // nothing would be connected.
    connect(TrayPopup->findChild<QAction*>("ExitPop"), &QAction::triggered, this,
            guarded(&TForm1::Exit1Click));
    connect(TrayPopup->findChild<QAction*>("RestorePop"), &QAction::triggered, this,
            guarded(&TForm1::TrayIconDblClick));
    connect(ui->Save1, &QAction::triggered, this, guarded(&TForm1::SaveBtnClick));
    connect(ui->SaveBtn, &QToolButton::clicked, this, guarded(&TForm1::SaveBtnClick));
    connect(ui->GutterBtn, &QToolButton::clicked, this, guarded(&TForm1::GutterBtnClick));
    connect(ui->ShowHints1, &QAction::triggered, this, [this] {
        // The action has already toggled its check; the handler toggles it itself.
        ui->ShowHints1->setChecked(!ui->ShowHints1->isChecked());
        platform::Guard([this] { ShowHints1Click(); });
    });
    // The same undoing as for the hints switch. From off, Qt sets the check on, this line sets it
    // off again, and the handler turns it on. Calling setChecked does not emit triggered, so the
    // slot is not entered again.
    connect(ui->AlwaysOnTop1, &QAction::triggered, this, [this] {
        ui->AlwaysOnTop1->setChecked(!ui->AlwaysOnTop1->isChecked());
        platform::Guard([this] { AlwaysOnTop1Click(); });
    });
    connect(ui->ReminderAlarm1, &QAction::triggered, this, [this] {
        ui->ReminderAlarm1->setChecked(!ui->ReminderAlarm1->isChecked());
        platform::Guard([this] { ReminderAlarm1Click(); });
    });
    connect(Timer1, &QTimer::timeout, this, guarded(&TForm1::Timer1Timer));
    connect(ui->TreeView1, &QTreeWidget::itemClicked, this, guarded(&TForm1::TreeView1aClick));
    connect(ui->MemoPad, &MemoEdit::exited, this, guarded(&TForm1::CheckToSaveUpdatedDocument));
    connect(ui->MemoPad, &QPlainTextEdit::modificationChanged, this, [this](bool modified) {
        // Filling the editor with a document also changes its modified flag, and that must not
        // switch the save commands.
        if (LoadingDocument) return;
        ui->SaveBtn->setEnabled(modified);
        ui->Save1->setEnabled(modified);
    });
    connect(TrayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::DoubleClick) {
                    platform::Guard([this] { TrayIconDblClick(); });
                }
            });
    // Qt emits customContextMenuRequested only for a widget whose context menu policy is
    // CustomContextMenu. The menu is the context object, so the connection ends when the menu is
    // destroyed.
    auto popupAt = [](QWidget* widget, QMenu* menu) {
        QObject::connect(
            widget, &QWidget::customContextMenuRequested, menu,
            [widget, menu](const QPoint& at) { menu->popup(widget->mapToGlobal(at)); });
    };
    popupAt(ui->TreeView1, CategoryPopup);
    popupAt(ui->PZListView, DocumentPopup);
    popupAt(ui->MemoPad, MemoPopup);
    popupAt(ui->PlusGutter1, GutterPop);
}

void TForm1::SetCaptionsAndHints() {
    using platform::LoadQStr;
    QTreeWidgetItem* header = ui->PZListView->headerItem();
    // The four column captions have consecutive ids, 1000 to 1003, so column 2 shows string 1002.
    for (int i = 0; i < 4; ++i) header->setText(i, LoadQStr(1000 + i));
    ui->NewCategoryBtn->setText(LoadQStr(1010));
    ui->NewCategoryBtn->setToolTip(LoadQStr(1011));
    ui->NewDocumentBtn->setText(LoadQStr(1012));
    ui->NewDocumentBtn->setToolTip(LoadQStr(1013));
    ui->SetReminderBtn->setText(LoadQStr(1014));
    ui->SetReminderBtn->setToolTip(LoadQStr(1015));
    ui->TreeView1->setToolTip(LoadQStr(1017));
    ui->PZListView->setToolTip(LoadQStr(1019));
    // These buttons get only a tool tip here; their captions are left as they are.
    const std::pair<QWidget*, int> hints[] = {
        {ui->SearchBtn, 1021},    {ui->PrintBtn, 1023},   {ui->CutBtn, 1025},
        {ui->CopyBtn, 1027},      {ui->PasteBtn, 1029},   {ui->UndoBtn, 1031},
        {ui->BoldBtn, 1033},      {ui->ItalicBtn, 1035},  {ui->UnderlineBtn, 1037},
        {ui->HighlightBtn, 1039}, {ui->AltFontBtn, 1041}, {ui->SpellCheckBtn, 1043},
        {ui->RedoBtn, 1045},      {ui->SaveBtn, 1047},    {ui->GutterBtn, 1049},
    };
    for (const auto& [widget, id] : hints) widget->setToolTip(LoadQStr(id));
}

// Works out the enabled state of commands from the tree selection, the number of selected rows and
// the editor. It must be called again whenever one of these changes, as nothing here watches them.
void TForm1::CheckEnabled() {
    if (ui->CatRenameEdit->isVisible()) {
        // A rename in progress is dropped.
        ui->TreeView1->setFocus();
        // The focus has moved to the tree before this, because hiding a focused widget makes Qt
        // pass the focus to the next one in the tab order.
        ui->CatRenameEdit->hide();
    }
    const bool category = SelectedCategory() != nullptr;
    const int rows = SelectedRowCount();
    // Read once, before the last statement sets the editor's state, so the tool bar and the editor
    // actions go by the state found on entry.
    const bool editorEnabled = ui->MemoPad->isEnabled();
    for (QAction* action :
         {ui->DeleteCategory1, ui->NewSubCategory1, ui->NewDocument1, ui->ImportDocument1}) {
        action->setEnabled(category);
    }
    ui->NewDocumentBtn->setEnabled(category);
    for (QAction* action : {ui->DeleteDocument1, ui->RenameDocument1, ui->SaveDocumentAs1,
                            ui->Print1, ui->SetReminder1, ui->ClearReminder1}) {
        // With two rows selected these are off while merging and e-mailing are on; with one row
        // merging is off and these are on; with no row all of them are off.
        action->setEnabled(rows == 1);
    }
    ui->SetReminderBtn->setEnabled(rows == 1);
    ui->MergeSelected1->setEnabled(rows > 1);
    ui->EmailDoc1->setEnabled(rows > 0);
    ui->MemoPadToolBar->setEnabled(editorEnabled);
    for (QAction* action : {ui->SpellCheck1, ui->Find1, ui->FindNext1, ui->InsertHotlinktoFile1}) {
        action->setEnabled(editorEnabled);
    }
    // isHidden tells whether the gutter itself was hidden. isVisible would also be false while the
    // main window is not shown, and the button would then come up unchecked.
    ui->GutterBtn->setChecked(!ui->PlusGutter1->isHidden());
    // The editor of a damaged record stays off: it never held that record's text.
    ui->MemoPad->setEnabled(rows == 1 && !CurrentDocumentDamaged());
}

// Flips the check itself, so it also works when called directly and not from the menu. The new
// state then goes to the settings in memory, to the application if there is one, and to the
// settings file.
void TForm1::ShowHints1Click() {
    ui->ShowHints1->setChecked(!ui->ShowHints1->isChecked());
    mainSettings_.ShowHints = ui->ShowHints1->isChecked();
    if (platform::Application* app = platform::Application::Instance()) {
        app->SetShowHints(mainSettings_.ShowHints);
    }
    settingsFile_.WriteBool("Defaults", "ShowHints", mainSettings_.ShowHints);
}

void TForm1::AlwaysOnTop1Click() {
    ui->AlwaysOnTop1->setChecked(!ui->AlwaysOnTop1->isChecked());
    // ApplyKeepOnTop reads the setting and not the check mark, so the setting has to be stored
    // before the call.
    mainSettings_.AlwaysOnTop = ui->AlwaysOnTop1->isChecked();
    ApplyKeepOnTop();
}

// Brings the window's stacking into line with the setting. It may be called repeatedly: while the
// window is visible but not exposed it only queues another try, and a hidden window goes straight
// to the steps below.
void TForm1::ApplyKeepOnTop() {
    // A window that is being shown but not yet on the screen cannot be restacked; the
    // switch is applied once it is there.
    QWindow* window = windowHandle();
    if (isVisible() && window != nullptr && !window->isExposed()) {
        // Allows one waiting timer at a time, however often the switch is flipped meanwhile. The
        // retry reads the setting when it runs, so the last choice counts.
        if (!keepOnTopQueued_) {
            keepOnTopQueued_ = true;
            // With the form as context, the timer's call is dropped if the form is destroyed
            // first.
            QTimer::singleShot(20, this, [this] {
                // Cleared before the retry, which may find the window still not exposed and must
                // be able to queue the next one.
                keepOnTopQueued_ = false;
                platform::Guard([this] { ApplyKeepOnTop(); });
            });
        }
        return;
    }
    // Only the stacking changes: the window keeps its place, size and state. The component
    // is made when first switched on (it starts switched on): set up on the window before it
    // was first shown, it would recreate the window under the widgets being laid out.
    if (KeepOnTop == nullptr) {
        // When the switch is off and the component was never made, there is no stacking to take
        // back.
        if (!mainSettings_.AlwaysOnTop) return;
        KeepOnTop = std::make_unique<desktop::TKTop>(this);
    }
    // Once made, the component is kept and is told of switching off as well as on.
    KeepOnTop->SetKTop(mainSettings_.AlwaysOnTop);
}

void TForm1::SetUpHotKey(bool /*alt*/, bool /*ctrl*/, bool /*shift*/, const std::string& /*key*/,
                         int /*id*/) {
    // Will grab the key combination on the desktop and report one that another program holds.
}

void TForm1::UnregisterHotKey(int /*id*/) {
    // Will release the key combination grabbed for the id.
}

// Brings the window back from either state, minimized or hidden. showNormal also shows a hidden
// window, so the second test then finds it visible. Raising puts it above other windows, and
// activating asks for the keyboard focus.
void TForm1::TrayIconDblClick() {
    if (isMinimized()) showNormal();
    if (!isVisible()) show();
    raise();
    activateWindow();
}
