// The main window's pop-up menus and what every menu item and tool button runs.
#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include "organizer/main_form.h"
#include "platform/application.h"
#include "ui_main_form.h"

namespace {

// Handlers shared by several items pick their command by the item's Tag.
constexpr char kTagProperty[] = "Tag";

void SetTag(QObject* sender, int tag) {
    sender->setProperty(kTagProperty, tag);
}

QMenu* NewMenu(QWidget* owner, const char* name) {
    auto* menu = new QMenu(owner);
    menu->setObjectName(name);
    return menu;
}

QAction* AddItem(QMenu* menu, const char* name, const char* text) {
    QAction* action = menu->addAction(QString::fromUtf8(text));
    action->setObjectName(name);
    return action;
}

QMenu* AddSubmenu(QMenu* menu, const char* name, const char* text) {
    QMenu* sub = menu->addMenu(QString::fromUtf8(text));
    sub->setObjectName(name);
    sub->menuAction()->setObjectName(QString(name) + "Item");
    return sub;
}

}  // namespace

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
    AddSubmenu(CategoryPopup, "UseNewTemplatePop", "Insert Template");
    CategoryPopup->addSeparator();
    AddItem(CategoryPopup, "DeleteCategoryPop", "Delete Category...");
    AddItem(CategoryPopup, "RenameCategoryPop", "Rename Category...");

    MemoPopup = NewMenu(this, "MemoPopup");
    AddItem(MemoPopup, "AddToURL", "Add To URL List");
    const char* clipboardItems[][2] = {{"CutPop", "Cut"},
                                       {"CopyPop", "Copy"},
                                       {"PastePop", "Paste"},
                                       {"DeletePop", "Delete"},
                                       {"SelectAllPop", "Select All"}};
    int tag = 1;
    for (const auto& item : clipboardItems) SetTag(AddItem(MemoPopup, item[0], item[1]), tag++);
    MemoPopup->addSeparator();
    AddItem(MemoPopup, "MakeTemplateFieldPop", "Make Template Field");
    MemoPopup->addSeparator();
    AddItem(MemoPopup, "SpellCheckPop", "Spell Check");
    AddItem(MemoPopup, "FindPop", "Find...");
    MemoPopup->addSeparator();
    AddItem(MemoPopup, "InsertHotlinktoFilePop", "Insert Hot Link to File...");
    SetTag(AddItem(MemoPopup, "InsertDatePop", "Insert Date"), 1);
    SetTag(AddItem(MemoPopup, "InsertTimePop", "Insert Time"), 2);
    SetTag(AddItem(MemoPopup, "InsertDateTimePop", "Insert Date/Time"), 3);

    NewCatPopup = NewMenu(this, "NewCatPopup");
    AddItem(NewCatPopup, "NewBaseCategoryDrop", "New Base Category...");
    AddItem(NewCatPopup, "NewSubCategoryDrop", "New SubCategory...");

    TrayPopup = NewMenu(this, "TrayPopup");
    URLListMenu = AddSubmenu(TrayPopup, "UrlListPop", "URL List");
    AddItem(TrayPopup, "RestorePop", "Restore");
    AddItem(TrayPopup, "PasteNewDocumentPop", "Paste New Document...");
    AddItem(TrayPopup, "ExitPop", "Exit");

    GutterPop = NewMenu(this, "GutterPop");
    AddItem(GutterPop, "ClearBookmarks1", "Clear Bookmarks");

    // The Tags of the main menu's shared items, which its description cannot carry.
    tag = 1;
    for (QAction* action : {ui->Cut1, ui->Copy1, ui->Paste1, ui->Delete1, ui->SelectAll1})
        SetTag(action, tag++);
    tag = 1;
    for (QAction* action : {ui->InsertDate1, ui->InsertTime1, ui->InsertDateTime1})
        SetTag(action, tag++);
    tag = 1;
    for (QToolButton* button : {ui->CutBtn, ui->CopyBtn, ui->PasteBtn}) SetTag(button, tag++);
}

void TForm1::ConnectMenuHandlers() {
    using Handler = void (TForm1::*)();
    auto guarded = [this](Handler handler) {
        return [this, handler] { platform::Guard([this, handler] { (this->*handler)(); }); };
    };
    auto item = [&](const char* name) {
        QAction* action = findChild<QAction*>(name);
        Q_ASSERT(action != nullptr);
        return action;
    };
    auto onItem = [&](QAction* action, Handler handler) {
        connect(action, &QAction::triggered, this, guarded(handler));
    };
    auto onButton = [&](QToolButton* button, Handler handler) {
        connect(button, &QToolButton::clicked, this, guarded(handler));
    };
    auto onOpen = [&](QMenu* menu, Handler handler) {
        connect(menu, &QMenu::aboutToShow, this, guarded(handler));
    };
    // A sender's Tag is read when it fires, so the handler sees the Tag it has then.
    auto onTagged = [&](QObject* sender, void (TForm1::*handler)(int)) {
        auto run = [this, sender, handler] {
            const int tag = sender->property(kTagProperty).toInt();
            platform::Guard([this, handler, tag] { (this->*handler)(tag); });
        };
        if (auto* action = qobject_cast<QAction*>(sender)) {
            connect(action, &QAction::triggered, this, run);
        } else if (auto* button = qobject_cast<QToolButton*>(sender)) {
            connect(button, &QToolButton::clicked, this, run);
        }
    };
    // Check items: the action has toggled its check already, and the handler toggles it.
    auto onCheckItem = [&](QAction* action, Handler handler) {
        connect(action, &QAction::triggered, this, [this, action, handler] {
            action->setChecked(!action->isChecked());
            platform::Guard([this, handler] { (this->*handler)(); });
        });
    };

    // File
    onOpen(ui->File1, &TForm1::File1Click);
    onItem(ui->Save1, &TForm1::SaveBtnClick);
    onItem(ui->Print1, &TForm1::PrintBtnClick);
    onItem(ui->LaunchFloater1, &TForm1::LaunchFloater1Click);
    onItem(ui->LaunchPontrel, &TForm1::LaunchPontrelClick);
    onOpen(ui->SendTo1, &TForm1::SendMapiClick);
    onItem(ui->MAPIEMailto1, &TForm1::MAPIEMailtoClick);
    onItem(ui->EmailDoc1, &TForm1::EmailDocPopClick);
    onItem(ui->SendToTray1, &TForm1::SendToTrayClick);
    onItem(ui->Exit1, &TForm1::Exit1Click);
    // Edit
    onOpen(ui->Edit1, &TForm1::DocumentPopupPopup);
    onItem(ui->Undo1, &TForm1::UndoClick);
    onItem(ui->Redo1, &TForm1::RedoClick);
    for (QAction* a : {ui->Cut1, ui->Copy1, ui->Paste1, ui->Delete1, ui->SelectAll1})
        onTagged(a, &TForm1::CutCopyPasteDelete);
    onItem(ui->MakeTemplateField1, &TForm1::MakeTemplateFieldClick);
    onItem(ui->InsertHotlinktoFile1, &TForm1::InsertHotlinktoFilePopClick);
    for (QAction* a : {ui->InsertDate1, ui->InsertTime1, ui->InsertDateTime1})
        onTagged(a, &TForm1::InsertDateClick);
    onItem(ui->Options1, &TForm1::Options1Click);
    // Search
    onItem(ui->Find1, &TForm1::FindClick);
    onItem(ui->FindNext1, &TForm1::FindNextClick);
    onItem(ui->PowerSearch1, &TForm1::s1Click);
    onItem(ui->Replace1, &TForm1::Replace1Click);
    onItem(ui->SpellCheck1, &TForm1::SpellCheckClick);
    // Documents
    onOpen(ui->Documents1, &TForm1::DocumentPopupPopup);
    onItem(ui->NewBaseCategory1, &TForm1::NewBaseCategoryClick);
    onItem(ui->NewSubCategory1, &TForm1::NewSubCategoryClick);
    onItem(ui->DeleteCategory1, &TForm1::DeleteCategoryClick);
    onItem(ui->RenameCategory1, &TForm1::RenameCategoryClick);
    onItem(ui->RebuildCategories1, &TForm1::RebuildCategories1Click);
    onItem(ui->NewDocument1, &TForm1::NewDocumentClick);
    onItem(ui->ImportDocument1, &TForm1::ImportDocumentClick);
    onItem(ui->SaveDocumentAs1, &TForm1::SaveDocumentClick);
    onItem(ui->RenameDocument1, &TForm1::RenameDocumentClick);
    onItem(ui->DeleteDocument1, &TForm1::DeleteDocumentClick);
    onItem(ui->MergeSelected1, &TForm1::MergeSelectedClick);
    onItem(ui->SetReminder1, &TForm1::SetReminderClick);
    onItem(ui->ClearReminder1, &TForm1::ClearReminderClick);
    onItem(ui->ImportWhois1, &TForm1::ImportWhoisClick);
    onCheckItem(ui->ReminderAlarm1, &TForm1::ReminderAlarm1Click);
    // Help
    onItem(ui->About1, &TForm1::About1Click);
    onCheckItem(ui->ShowHints1, &TForm1::ShowHints1Click);
    onCheckItem(ui->AlwaysOnTop1, &TForm1::AlwaysOnTop1Click);
    onItem(ui->Contents1, &TForm1::Contents1Click);

    // Document list pop-up
    onOpen(DocumentPopup, &TForm1::DocumentPopupPopup);
    onItem(item("NewDocumentPop"), &TForm1::NewDocumentClick);
    onItem(item("SaveDocumentPop"), &TForm1::SaveDocumentClick);
    onItem(item("ImportDocumentPop"), &TForm1::ImportDocumentClick);
    onItem(item("RenameDocumentPop"), &TForm1::RenameDocumentClick);
    onItem(item("DeleteDocumentPop"), &TForm1::DeleteDocumentClick);
    onItem(item("MergeSelectedPop"), &TForm1::MergeSelectedClick);
    onItem(item("MAPIEMailtoPop"), &TForm1::MAPIEMailtoClick);
    onItem(item("EmailDocPop"), &TForm1::EmailDocPopClick);
    onItem(item("SetReminderPop"), &TForm1::SetReminderClick);
    onItem(item("ClearReminderPop"), &TForm1::ClearReminderClick);
    onItem(item("ImportWhoisPop"), &TForm1::ImportWhoisClick);
    // Category tree pop-up
    onOpen(CategoryPopup, &TForm1::CategoryPopupPopup);
    onItem(item("NewBaseCategoryPop"), &TForm1::NewBaseCategoryClick);
    onItem(item("NewSubCategoryPop"), &TForm1::NewSubCategoryClick);
    onItem(item("NewDocumentCatPop"), &TForm1::NewDocumentClick);
    onItem(item("ImportDocumentCatPop"), &TForm1::ImportDocumentClick);
    onItem(item("DeleteCategoryPop"), &TForm1::DeleteCategoryClick);
    onItem(item("RenameCategoryPop"), &TForm1::RenameCategoryClick);
    // Editor pop-up
    onOpen(MemoPopup, &TForm1::DocumentPopupPopup);
    onItem(item("AddToURL"), &TForm1::AddToURLClick);
    for (const char* name : {"CutPop", "CopyPop", "PastePop", "DeletePop", "SelectAllPop"})
        onTagged(item(name), &TForm1::CutCopyPasteDelete);
    onItem(item("MakeTemplateFieldPop"), &TForm1::MakeTemplateFieldClick);
    onItem(item("SpellCheckPop"), &TForm1::SpellCheckClick);
    onItem(item("FindPop"), &TForm1::FindClick);
    onItem(item("InsertHotlinktoFilePop"), &TForm1::InsertHotlinktoFilePopClick);
    for (const char* name : {"InsertDatePop", "InsertTimePop", "InsertDateTimePop"})
        onTagged(item(name), &TForm1::InsertDateClick);
    // New-category drop-down, tray and gutter pop-ups
    onItem(item("NewBaseCategoryDrop"), &TForm1::NewBaseCategoryClick);
    onItem(item("NewSubCategoryDrop"), &TForm1::NewSubCategoryClick);
    onItem(item("RestorePop"), &TForm1::TrayIconDblClick);
    onItem(item("PasteNewDocumentPop"), &TForm1::PasteNewDocumentPopClick);
    onItem(item("ExitPop"), &TForm1::Exit1Click);
    onItem(item("ClearBookmarks1"), &TForm1::ClearBookmarks1Click);

    // Tool buttons
    onButton(ui->NewCategoryBtn, &TForm1::NewBaseCategoryClick);
    onButton(ui->NewCategoryDropBtn, &TForm1::NewCategoryDropBtnClick);
    onButton(ui->NewDocumentBtn, &TForm1::NewDocumentClick);
    onButton(ui->SetReminderBtn, &TForm1::SetReminderClick);
    onButton(ui->SaveBtn, &TForm1::SaveBtnClick);
    onButton(ui->PrintBtn, &TForm1::PrintBtnClick);
    onButton(ui->SearchBtn, &TForm1::FindClick);
    for (QToolButton* b : {ui->CutBtn, ui->CopyBtn, ui->PasteBtn})
        onTagged(b, &TForm1::CutCopyPasteDelete);
    onButton(ui->UndoBtn, &TForm1::UndoClick);
    onButton(ui->RedoBtn, &TForm1::RedoClick);
    onButton(ui->SpellCheckBtn, &TForm1::SpellCheckClick);
    onButton(ui->BoldBtn, &TForm1::BoldBtnClick);
    onButton(ui->ItalicBtn, &TForm1::ItalicBtnClick);
    onButton(ui->UnderlineBtn, &TForm1::UnderlineBtnClick);
    onButton(ui->HighlightBtn, &TForm1::HighlightBtnClick);
    onButton(ui->AltFontBtn, &TForm1::AltFontBtnClick);
    onButton(ui->GutterBtn, &TForm1::GutterBtnClick);
}
